// The promotion picture against an ad service on 127.0.0.1: the query, the cache and the
// download, as the component goes through them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "ads_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/curl_http_client.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "game/ads/ad_cache.h"
#include "game/ads/super_ad.h"

namespace {

namespace fs = std::filesystem;
using engine::core::GameObject;
using engine::platform::Image;
using game::ads::SuperAd;

Image picture(int w, int h, uint8_t shade) {
  Image image(w, h);
  image.fill({shade, shade, shade, 255});
  return image;
}

class SuperAdHttpTest : public parking::testing::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    engine::core::Screen::setSize(1920, 1080);  // "hd": pictures keep their size
    server_.Get("/query", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++hits_["/query"];
      if (answer_.empty()) {
        res.status = 503;
      } else {
        res.set_content(answer_ + "\n", "text/plain");
      }
    });
    server_.Get(R"(/pics/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++hits_[req.path];
      if (req.path.find("brk") != std::string::npos) {
        res.set_content(std::string(3000, '\xff'), "image/jpeg");
        return;
      }
      if (req.path == "/pics/qxha_pk01a.jpg") {
        res.set_content(promotion_, "image/jpeg");
        return;
      }
      auto bytes = picture(430, 172, 230).encodeJpeg(90);
      res.set_content(std::string(bytes.value().begin(), bytes.value().end()), "image/jpeg");
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  void configure(engine::runtime::RuntimeOptions& options) override {
    AdsFixture::configure(options);
    options.http = parking::testing::borrowed(recorder_);
  }
  void TearDown() override {
    AdsFixture::TearDown();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  SuperAd* create() {
    auto* go = GameObject::create("SuperAd");
    go->transform().setPosition({0.5f, 0.5f, 0.0f});
    auto* ad = go->addComponent<SuperAd>();
    ad->AdMode = SuperAd::SuperAdModes::Smart;
    ad->aa = base() + "/query";
    ad->aar = base() + "/pics/";
    return ad;
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void answer(std::string name) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(name);
  }
  int hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }
  // Runs frames until `done` holds; false after 10 s of waiting on the network.
  bool stepUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  std::vector<std::string> folderFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  httplib::Server server_;
  std::string promotion_;  // the JPEG of the studio's promotion picture, when a test serves it
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::string answer_;
  std::map<std::string, int> hits_;
  engine::platform::CurlHttpClient client_;
  // The real client, with every address it is given written down (on the game thread).
  struct RecordingClient : engine::platform::HttpClient {
    explicit RecordingClient(HttpClient& real) : real(real) {}
    std::shared_ptr<engine::platform::HttpRequest> get(std::string url, engine::platform::HttpOptions options) override {
      urls.push_back(url);
      return real.get(std::move(url), options);
    }
    HttpClient& real;
    std::vector<std::string> urls;
  } recorder_{client_};
  // The addresses asked for besides the query.
  std::vector<std::string> pictureUrls() const {
    std::vector<std::string> found;
    for (const std::string& url : recorder_.urls)
      if (url != base() + "/query") found.push_back(url);
    return found;
  }
};

TEST_F(SuperAdHttpTest, ANewVersionIsDownloadedShownAndReplacesTheOlderFile) {
  ASSERT_TRUE(picture(430, 172, 20).writeFile(folder_ / "ab12b.jpg"));
  answer("qxha_ab12c.jpg");
  SuperAd* ad = create();
  ASSERT_TRUE(stepUntil([&] { return static_cast<bool>(ad->displayTex); }));
  EXPECT_EQ(hits("/pics/qxha_ab12c.jpg"), 1);
  EXPECT_EQ(ad->displayTex->texture->width(), 430);
  EXPECT_THAT(folderFiles(), ::testing::ElementsAre("ab12c.jpg"));
}

TEST_F(SuperAdHttpTest, ACachedPictureIsShownWithoutADownload) {
  ASSERT_TRUE(picture(430, 172, 20).writeFile(folder_ / "ab12c.jpg"));
  answer("qxha_ab12c.jpg");
  SuperAd* ad = create();
  ASSERT_TRUE(stepUntil([&] { return static_cast<bool>(ad->displayTex); }));
  EXPECT_EQ(hits("/query"), 1);
  EXPECT_EQ(hits("/pics/qxha_ab12c.jpg"), 0);
  EXPECT_LT(ad->displayTex->texture->pixel(3, 3).r, 0.2f) << "the cached picture";
}

TEST_F(SuperAdHttpTest, ANameWithoutTheMarkerIsShownButNeverCached) {
  answer("promo_ab12c.jpg");
  SuperAd* ad = create();
  ASSERT_TRUE(stepUntil([&] { return static_cast<bool>(ad->displayTex); }));
  EXPECT_EQ(hits("/pics/promo_ab12c.jpg"), 1);
  EXPECT_TRUE(folderFiles().empty());
}

TEST_F(SuperAdHttpTest, AFailedQueryIsAskedAgainAfterThePause) {
  SuperAd* ad = create();
  ASSERT_TRUE(stepUntil([&] { return hits("/query") == 1; }));
  runFor(SuperAd::kRetryPause - 0.5f, 0.25f);
  EXPECT_EQ(hits("/query"), 1);
  answer("qxha_ab12c.jpg");
  ASSERT_TRUE(stepUntil([&] { return static_cast<bool>(ad->displayTex); }));
  EXPECT_EQ(hits("/query"), 2);
  EXPECT_THAT(folderFiles(), ::testing::ElementsAre("ab12c.jpg"));
}

TEST_F(SuperAdHttpTest, AHostileNameStaysBelowTheBaseAddressAndOutOfTheFolder) {
  answer("qxha_../x1234.jpg?a=b#c");
  create();
  ASSERT_TRUE(stepUntil([&] {
    std::lock_guard lock(mutex_);
    for (const auto& [path, n] : hits_) {
      if (path.rfind("/pics/", 0) == 0) return true;
    }
    return false;
  }));
  std::lock_guard lock(mutex_);
  EXPECT_EQ(hits_.count("/pics/qxha_../x1234.jpg?a=b#c"), 1u) << "the whole name reached the server as a path";
  EXPECT_FALSE(fs::exists(folder_.parent_path() / "x1234.jpg"));
}

TEST_F(SuperAdHttpTest, AServerNameWithSlashesOrDotsIsOnePathSegmentBelowTheBase) {
  for (const char* name : {"../../qxha_ab12c.jpg", "..", "sub/dir/qxha_ab12d.jpg", "./qxha_ab12e.jpg"}) {
    SCOPED_TRACE(name);
    recorder_.urls.clear();
    answer(name);
    auto* ad = create();
    ASSERT_TRUE(stepUntil([&] { return !pictureUrls().empty(); }));
    const std::string url = pictureUrls().front();
    const std::string prefix = base() + "/pics/";
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    const std::string segment = url.substr(prefix.size());
    EXPECT_EQ(segment.find('/'), std::string::npos) << url;
    EXPECT_NE(segment, "..") << url;
    EXPECT_NE(segment, ".") << url;
    engine::core::destroy(&ad->gameObject());
    step();
  }
}

TEST_F(SuperAdHttpTest, AnOverlongAnswerIsNotTakenForAName) {
  const struct {
    size_t bytes;
    const char* logged;  // what the log says, or null when the query itself is refused
  } cases[] = {{400, "picture name of 409 bytes"}, {6000, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    recorder_.urls.clear();
    answer("qxha_" + std::string(c.bytes, 'a') + ".jpg");
    auto* ad = create();
    const int queriesBefore = hits("/query");
    ASSERT_TRUE(stepUntil([&] { return hits("/query") > queriesBefore; }));
    if (c.logged) {
      ASSERT_TRUE(stepUntil([&] { return log_.contains(c.logged); }));
    }
    step(30);
    EXPECT_TRUE(pictureUrls().empty());
    EXPECT_EQ(ad->gameObject().transform().childCount(), 0u);
    engine::core::destroy(&ad->gameObject());
    step();
  }
}

TEST_F(SuperAdHttpTest, APictureThatCannotBeDecodedIsReportedAndNotCached) {
  answer("qxha_brk01.jpg");
  create();
  ASSERT_TRUE(stepUntil([&] { return log_.contains("cannot be shown"); }));
  EXPECT_TRUE(folderFiles().empty());
}

// The studio's own promotion picture (generated with the game's art) from the prefab the menus
// place: it arrives through the service, is shown at its size, and a tap reports and opens the
// store page.
TEST_F(SuperAdHttpTest, TheStudiosPromotionFromItsPrefabIsShownAndATapOpensTheStore) {
  auto art = Image::readFile(fs::path(PARKING_GENERATED_CONTENT_DIR) / "Textures/Ads/promotion_pk01a.png");
  ASSERT_TRUE(art.ok()) << art.error();
  auto jpeg = art.value().encodeJpeg(92);
  ASSERT_TRUE(jpeg.ok());
  {
    std::lock_guard lock(mutex_);
    promotion_.assign(jpeg.value().begin(), jpeg.value().end());
  }
  answer("qxha_pk01a.jpg");
  game::ads::AdSettings settings = game::ads::AdSettings::current();
  settings.developerPageUrl = "https://store.example/dev";
  game::ads::AdSettings::setCurrent(settings);
  store_.setInt("GsSBL", 0);

  auto prefab = engine::scene::Resources::load<engine::scene::Prefab>("Prefabs/Ads/SuperAd");
  ASSERT_TRUE(prefab);
  auto* ad = engine::scene::instantiate(*prefab)->getComponent<SuperAd>();
  ASSERT_NE(ad, nullptr);
  ad->aa = base() + "/query";
  ad->aar = base() + "/pics/";
  ad->laa = base() + "/stats";
  ASSERT_TRUE(stepUntil([&] { return static_cast<bool>(ad->displayTex); }));
  EXPECT_EQ(ad->displayTex->pixelInset, engine::core::Rect(-215, -86, 430, 172)) << "centred, at its HD size";
  EXPECT_THAT(folderFiles(), ::testing::ElementsAre("pk01a.jpg")) << "cached for the next start";

  const engine::core::Vector2 centre{960, 540};
  const size_t opened = device_.openedUrls().size();
  engine::input::Input::injectMouseButton(0, true, centre);
  step();
  engine::input::Input::injectMouseButton(0, false, centre);
  step(2);
  ASSERT_EQ(device_.openedUrls().size(), opened + 1);
  EXPECT_EQ(device_.openedUrls().back(), "https://store.example/dev");
  bool reported = false;
  for (const std::string& url : recorder_.urls) reported = reported || url.rfind(base() + "/stats", 0) == 0;
  EXPECT_TRUE(reported) << "the tap is reported";
}

}  // namespace
