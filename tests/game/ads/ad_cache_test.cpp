// The promotion picture cache in the data folder: tags from file names, versions replacing each
// other, size limits, and names that must never become paths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "ads_fixture.h"
#include "engine/platform/files.h"
#include "game/ads/ad_cache.h"

namespace {

namespace fs = std::filesystem;
using engine::platform::Image;
using game::ads::AdCache;
using game::ads::AdDownload;

// The shade goes into the red channel alone, so a test can tell two pictures apart after a round
// trip through the cache, for example 10 for an old file and 250 for a new one.
Image picture(int w, int h, uint8_t shade = 200) {
  Image image(w, h);
  image.fill({shade, 40, 90, 255});
  return image;
}

class AdCacheTest : public parking::testing::AdsFixture {
 protected:
  void store(const std::string& name, const Image& image) {
    ASSERT_TRUE(image.writeFile(folder_ / name, 95));
  }
  // Paths are relative to the data folder and include subfolders, so a nested file shows up as
  // "ab/12.jpg". They are sorted because directory iteration has no fixed order.
  std::vector<std::string> cachedFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
      if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder_).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(AdCacheTest, TagsAreTheFileNameWithoutItsMarkers) {
  // A tag needs both the "qxha_" marker and the ".jpg" ending, and repeated markers are all
  // stripped. A marker in a folder part of the address does not count, so "qxha_x/ab12c.jpg" gives
  // an empty tag.
  const std::pair<const char*, const char*> cases[] = {
      {"http://ads.example/pics/qxha_ab12c.jpg", "ab12c"},
      {"qxha_ab12c.jpg", "ab12c"},
      {"ab12c.jpg", ""},
      {"http://ads.example/qxha_ab12c.png", ""},
      {"qxha_qxha_ab12c.jpg.jpg", "ab12c"},
      {"http://ads.example/qxha_x/ab12c.jpg", ""},
  };
  for (const auto& [url, tag] : cases) EXPECT_EQ(AdCache::urlToFileTag(url), tag) << url;
}

TEST_F(AdCacheTest, ANewerVersionReplacesTheOlderFileOfItsPromotion) {
  // The tags ab12b and ab12c share their first four characters and differ in the last, which makes
  // them versions of one promotion. zz99a belongs to another promotion and has to survive.
  store("ab12b.jpg", picture(430, 172, 10));
  store("zz99a.jpg", picture(430, 172, 10));
  AdCache::ToAdCache(AdDownload{"http://ads.example/qxha_ab12c.jpg", picture(430, 172, 250)});
  EXPECT_THAT(cachedFiles(), ::testing::ElementsAre("ab12c.jpg", "zz99a.jpg"));
  Image cached = AdCache::FromAdCache("qxha_ab12c.jpg");
  ASSERT_EQ(cached.width(), 430);
  // The old picture has red 10 and the new one 250. The limit of 200 leaves room for the loss of
  // JPEG encoding.
  EXPECT_GT(cached.pixel(5, 5).r, 200) << "the new picture, not the old one under a new name";
  EXPECT_FALSE(log_.contains("[AdCache]"));
}

TEST_F(AdCacheTest, PicturesTheCacheDidNotWriteAreNeverReplaced) {
  // Each ends in the new picture's promotion code, but none has the cache's own "<tag>.jpg" form.
  const std::vector<std::string> others = {"holiday_ab12b.jpg", "xab12b.jpg", "ab12.jpg", "my-ab12b.jpg"};
  for (const std::string& name : others) store(name, picture(430, 172, 10));
  AdCache::ToAdCache(AdDownload{"http://ads.example/qxha_ab12c.jpg", picture(430, 172, 250)});
  std::vector<std::string> expected = others;
  expected.push_back("ab12c.jpg");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(cachedFiles(), expected);
}

TEST_F(AdCacheTest, WhatIsWrittenDependsOnWhatIsCachedAndOnSize) {
  struct Case {
    const char* name;
    const char* existing;  // file already in the folder, or null
    int w, h;
    std::vector<std::string> after;
  };
  // With nothing cached, 200 x 100 is stored and 200 x 99 is not. Once an older version exists,
  // even 20 x 20 replaces it. A file with the same tag stays as it is.
  const std::vector<Case> cases = {
      {"new and big enough", nullptr, 200, 100, {"ab12c.jpg"}},
      {"new and too small", nullptr, 200, 99, {}},
      {"older version, small", "ab12b.jpg", 20, 20, {"ab12c.jpg"}},
      {"already cached", "ab12c.jpg", 430, 172, {"ab12c.jpg"}},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty folder, since a file left by the case before would change
    // which rule applies.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    if (c.existing) store(c.existing, picture(150, 150, 10));
    AdCache::toPhysicalCache(AdDownload{"qxha_ab12c.jpg", picture(c.w, c.h)});
    EXPECT_EQ(cachedFiles(), c.after) << c.name;
  }
  // Relies on "already cached" being the last case: the file on disk is 150 wide and the download
  // was 430, so 150 shows that nothing was overwritten.
  EXPECT_EQ(AdCache::FromAdCache("qxha_ab12c.jpg").width(), 150) << "the cached file was left alone";
}

TEST_F(AdCacheTest, OversizedEncodingsAreNotStored) {
  // Random bytes hardly compress, so this picture passes the minimum size but its encoding is too
  // large to keep. The fixed seed gives the same bytes in each run.
  Image noise(700, 700);
  std::mt19937 random(7);
  for (auto& byte : noise.pixels()) byte = static_cast<uint8_t>(random());
  AdCache::ToAdCache(AdDownload{"qxha_ab12c.jpg", noise});
  EXPECT_TRUE(cachedFiles().empty());
  EXPECT_FALSE(log_.contains("[AdCache]"));
}

TEST_F(AdCacheTest, NarrowOrBrokenCachedPicturesGiveTheEmptyPicture) {
  // The width decides here, not the height: 101 x 50 is returned, while 100 x 300 is refused and
  // comes back as the 2 x 2 empty picture.
  store("ab12c.jpg", picture(101, 50));
  store("cd12c.jpg", picture(100, 300));
  ASSERT_TRUE(engine::platform::writeFileAtomic(folder_ / "ef12c.jpg", std::string_view("not a picture")));
  EXPECT_EQ(AdCache::FromAdCache("qxha_ab12c.jpg").width(), 101);
  Image narrow = AdCache::FromAdCache("qxha_cd12c.jpg");
  EXPECT_EQ(narrow.width(), 2);
  EXPECT_EQ(narrow.height(), 2);
  EXPECT_FALSE(log_.contains("[AdCache]"));
  EXPECT_EQ(AdCache::FromAdCache("qxha_ef12c.jpg").width(), 2);
  // The narrow picture was refused silently, so the single log line belongs to the file that could
  // not be decoded.
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_THAT(log_.lines()[0].text, ::testing::StartsWith("[AdCache]: Catched fromPhysicalCache() error:+\n<ex> "));
  EXPECT_THAT(log_.lines()[0].text, ::testing::EndsWith(" </ex>"));
  EXPECT_EQ(AdCache::FromAdCache("qxha_gh12c.jpg").width(), 2) << "nothing cached";
}

TEST_F(AdCacheTest, NamesThatAreNotFiveLettersOrDigitsNeverBecomePaths) {
  // A real picture is placed where the tag "ab/12" would lead if it were used as a path. Reading
  // it would give a width of 400, so a width of 2 proves the name was refused.
  fs::create_directories(folder_ / "ab");
  store("ab/12.jpg", picture(400, 200));
  // All but "../x1234" are exactly five characters long, so a check of the length alone would let
  // them through.
  const char* hostile[] = {"ab/12", "../x1234", "ab\\12", "..%2F", "ab 12", "ab.12"};
  for (const char* tag : hostile) {
    EXPECT_EQ(AdCache::fromPhysicalCache(tag).width(), 2) << tag;
    // At 400 x 200 the picture is big enough to be stored, which leaves the name as the only
    // ground for refusing it.
    AdCache::toPhysicalCache(AdDownload{std::string("qxha_") + tag + ".jpg", picture(400, 200)});
  }
  EXPECT_THAT(cachedFiles(), ::testing::ElementsAre("ab/12.jpg")) << "nothing read or written outside the folder";
  EXPECT_FALSE(fs::exists(folder_.parent_path() / "x1234.jpg"));
  EXPECT_TRUE(log_.contains("[AdCache]: ignored the picture name 'ab/12'"));
  EXPECT_FALSE(AdCache::isValidTag("ab12"));
  EXPECT_TRUE(AdCache::isValidTag("Ab12C"));
}

TEST_F(AdCacheTest, NothingIsCachedWithoutADataFolder) {
  device_.setDataFolder(folder_ / "missing");
  AdCache::ToAdCache(AdDownload{"qxha_ab12c.jpg", picture(400, 200)});
  EXPECT_EQ(AdCache::FromAdCache("qxha_ab12c.jpg").width(), 2);
  EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

}  // namespace
