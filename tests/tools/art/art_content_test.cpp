// Every picture of the game as the build leaves it in the generated content root: present in
// each resolution class and language, of the right size, a valid PNG and not blank; world
// textures opaque where they should be and seamless where they tile.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/art/render_plan.h"

namespace tools::art {
namespace {

// How many files a row stands for: classesOf turns LdHd into two size classes, LdMdHd into three
// and Single into one, and languages multiply that.
enum class Classes { LdHd, LdMdHd, Single };
// Bits combined with |, read back by expectLook. kVisible is 0, so it sets no bit and can't be
// tested for: the visibility check runs on each picture whatever its flags, and passing kVisible
// just means no further demand. kLang says nothing about pixels; the test body reads it to choose
// the file names.
enum Look : unsigned {
  kVisible = 0,       // some pixels can be seen and not all are alike
  kPlain = 1 << 0,    // one flat colour is right
  kOpaque = 1 << 1,   // no transparency at all
  kTileX = 1 << 2,    // left and right edges meet without a seam
  kTileY = 1 << 3,    // top and bottom edges meet without a seam
  kLang = 1 << 4,     // _EN and _DE variants
};
constexpr unsigned kTile = kTileX | kTileY;

// One row of the tables below. resource is the path under the generated content root without class
// suffix, language or extension; width and height are the size at 100 percent, which the test
// scales for each size class.
struct Picture {
  const char* resource;
  int width;
  int height;
  Classes classes;
  unsigned look;
};

// GoogleTest uses this to print the parameter of a failing test; without it the message would show
// the struct as raw bytes.
std::ostream& operator<<(std::ostream& os, const Picture& p) { return os << p.resource; }

Picture ui(const char* r, int w, int h, unsigned look = kVisible) { return {r, w, h, Classes::LdHd, look}; }
Picture ui3(const char* r, int w, int h, unsigned look = kVisible) { return {r, w, h, Classes::LdMdHd, look}; }
// Textures are opaque unless the row says otherwise. An explicit look replaces the default rather
// than adding to it, so a tiling opaque texture must name kOpaque again, and a row with kTileX
// alone, such as bay_lines, is not checked for opacity.
Picture tex(const char* r, int w, int h, unsigned look = kOpaque) { return {r, w, h, Classes::Single, look}; }

// The flat overlays need kPlain, since without it a picture of one colour fails as blank.
// countdown_cover has kPlain without kOpaque, so its single colour may be translucent, but its
// alpha must still be above 16 to count as visible.
const Picture kHudAndControls[] = {
    ui("Interface/hud_lives", 64, 64), ui("Interface/hud_zones", 64, 64),
    ui("Interface/hud_speed", 150, 64), ui("Interface/hud_sector_timer", 150, 64),
    ui("Interface/hud_reason", 420, 120), ui("Interface/hud_panel", 200, 64),
    ui("Interface/pedal_throttle", 112, 112), ui("Interface/pedal_brake", 112, 112),
    ui("Interface/pedal_reverse", 112, 112), ui("Interface/arrow_left", 112, 112),
    ui("Interface/arrow_right", 112, 112), ui("Interface/steering_wheel", 240, 240),
    ui("Interface/cam_far", 72, 72), ui("Interface/cam_top", 72, 72), ui("Interface/cam_near", 72, 72),
    ui("Interface/spin_area", 128, 64), ui("Interface/siren_button", 72, 72),
    ui("Interface/countdown_cover", 64, 64, kPlain), ui("Interface/countdown_3", 245, 165),
    ui("Interface/dialog_backdrop", 16, 64, kOpaque), ui("Interface/result_backdrop", 16, 64),
    ui("Interface/countdown_2", 245, 165), ui("Interface/countdown_1", 245, 165),
    ui("Interface/countdown_go", 245, 165), ui("Interface/dialog_overlay", 16, 16, kPlain | kOpaque),
    ui("Interface/load_overlay", 16, 16, kPlain | kOpaque), ui("Interface/menu_overlay", 16, 16, kPlain | kOpaque),
};

const Picture kGuideRankAndTiles[] = {
    ui("Interface/guide_cleared", 160, 160), ui("Interface/guide_match", 160, 160),
    ui("Interface/guide_next", 160, 160), ui("Interface/guide_uturn", 160, 160),
    ui("Interface/guide_wait", 160, 160), ui("Interface/guide_circle", 200, 200),
    ui("Interface/guide_arrow", 200, 200), ui("Interface/rank_star", 128, 128),
    ui("Interface/rank_perfect", 220, 90), ui("Interface/rank_perfect_fx", 256, 256),
    ui("Interface/unlock_car", 480, 110, kLang), ui("Interface/tile_medal_bronze", 48, 48),
    ui("Interface/tile_medal_silver", 48, 48), ui("Interface/tile_medal_gold", 48, 48),
    ui("Interface/tile_medal_bronze_off", 48, 48), ui("Interface/tile_medal_silver_off", 48, 48),
    ui("Interface/tile_medal_gold_off", 48, 48), ui("Interface/tile_difficulty_easy", 56, 22),
    ui("Interface/tile_difficulty_normal", 56, 22), ui("Interface/tile_difficulty_hard", 56, 22),
    ui("Interface/tile_perfect_easy", 40, 40), ui("Interface/tile_perfect_normal", 40, 40),
    ui("Interface/tile_perfect_hard", 40, 40), ui("Interface/tile_glow", 200, 200),
    ui("Interface/tile_base", 150, 150),
};

const Picture kMenus[] = {
    ui("Interface/logo_icon", 256, 256), ui("Interface/logo_glow", 384, 384),
    ui("Interface/logo_fx_a", 512, 64), ui("Interface/logo_fx_b", 512, 96),
    ui("Interface/logo_type_a", 420, 64), ui("Interface/logo_type_b", 420, 40),
    ui("Interface/menu_background", 960, 540, kOpaque), ui("Interface/menu_panel", 320, 380),
    ui("Interface/button_wide", 300, 64), ui("Interface/theme_carpark", 300, 200),
    ui("Interface/theme_channel", 300, 200), ui("Interface/lock", 96, 96),
    ui("Interface/card_icon", 64, 90), ui("Interface/more_games", 96, 96),
    ui("Interface/social", 96, 96), ui("Interface/arrow_prev", 72, 72),
    ui("Interface/arrow_next", 72, 72), ui("Interface/selection_underlay", 640, 120),
    ui("Interface/credits_logo_a", 160, 80), ui("Interface/credits_logo_b", 160, 80),
    ui("Interface/credits_logo_c", 160, 80), ui("Interface/policy_headline", 420, 64, kLang),
    ui("Interface/policy_header", 900, 90), ui("Interface/policy_scrollbar", 16, 300),
    ui("Interface/policy_bucket", 24, 48), ui("Interface/policy_background", 900, 500),
    ui("Interface/policy_base", 900, 500), ui("Interface/policy_agree", 220, 64, kLang),
    ui("Interface/policy_info", 220, 64, kLang),
};

const Picture kUi[] = {
    ui3("UI/Global/fallback", 64, 64, kOpaque), ui3("UI/Unlocks/unlocked_car_cargo", 400, 100),
    ui3("UI/Unlocks/unlocked_car_strong", 400, 100), ui3("UI/Unlocks/unlocked_car_rapid", 400, 100),
    ui3("UI/Unlocks/unlocked_car_law", 400, 100), ui3("UI/Unlocks/unlocked_car_bolt", 400, 100),
    ui3("UI/Cards/card_collected", 420, 140, kLang), ui3("UI/Cards/card_all_collected", 420, 140, kLang),
    ui3("UI/Cards/card_success", 420, 140, kLang), ui3("UI/Cards/card_failed", 420, 140, kLang),
    ui3("UI/Cards/card_description", 420, 140, kLang), ui3("UI/Menu/title", 560, 120),
    ui3("UI/Menu/tutorial_notice", 800, 400, kLang), ui3("UI/Menu/tutorial_question", 800, 400, kLang),
    ui3("UI/Menu/steer_offer_wheel", 800, 400, kLang), ui3("UI/Menu/steer_offer_arrows", 800, 400, kLang),
};

// A texture gets a seam check only along the axes it names: pillar and the skyboxes left to right,
// tyre top to bottom, the kTile rows both ways.
const Picture kTextures[] = {
    tex("Textures/asphalt", 512, 512, kOpaque | kTile), tex("Textures/asphalt_dark", 512, 512, kOpaque | kTile),
    tex("Textures/concrete", 512, 512, kOpaque | kTile), tex("Textures/concrete_wall", 512, 512, kOpaque | kTile),
    tex("Textures/pillar", 256, 512, kOpaque | kTileX), tex("Textures/bay_lines", 512, 512, kTileX),
    tex("Textures/arrow_paint", 256, 256, kVisible), tex("Textures/zone_box", 256, 256, kVisible),
    tex("Textures/zone_gate", 256, 256, kVisible), tex("Textures/marker_arrow", 128, 128, kVisible),
    tex("Textures/cone", 128, 128), tex("Textures/tyre", 128, 128, kOpaque | kTileY),
    tex("Textures/car_shadow", 128, 128, kVisible), tex("Textures/brick", 512, 512, kOpaque | kTile),
    tex("Textures/canal_water", 512, 512, kOpaque | kTile), tex("Textures/cobblestone", 512, 512, kOpaque | kTile),
    tex("Textures/grass", 256, 256, kOpaque | kTile), tex("Textures/light_glow", 128, 128, kVisible),
    tex("Textures/smoke", 64, 64, kVisible), tex("Textures/ramp_stripes", 256, 256, kOpaque | kTile),
    tex("Textures/car_paint_common", 256, 256), tex("Textures/car_paint_cargo", 256, 256),
    tex("Textures/car_paint_strong", 256, 256), tex("Textures/car_paint_rapid", 256, 256),
    tex("Textures/car_paint_law", 256, 256), tex("Textures/car_paint_bolt", 256, 256),
    tex("Textures/car_glass", 64, 64, kVisible), tex("Textures/car_lights", 128, 128),
    tex("Textures/npc_lo_col_a_x48", 64, 64), tex("Textures/npc_lo_col_b_x48", 64, 64),
    tex("Textures/npc_lo_col_c_x48", 64, 64), tex("Textures/npc_hi_col_a_x24", 256, 256),
    tex("Textures/npc_hi_col_b_x24", 256, 256), tex("Textures/npc_hi_col_c_x24", 256, 256),
    tex("Textures/sun_flare", 256, 256, kVisible), tex("Textures/lightmap_deck", 256, 256),
    tex("Textures/skybox_day", 512, 256, kOpaque | kTileX), tex("Textures/skybox_night", 512, 256, kOpaque | kTileX),
};

// An empty rgba marks a failed decode. Otherwise it holds four bytes per pixel, row by row without
// padding: in a picture 64 wide, at(2, 1) starts at byte (64 + 2) * 4 = 264. at does no range
// check, and the size_t cast keeps the product out of int arithmetic.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// Decodes with libpng, which checks signatures and chunk CRCs; fails the test otherwise.
Decoded decode(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded out;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    ADD_FAILURE() << file << ": " << image.message;
    return out;
  }
  // Set after the header is read and before the buffer is sized, because PNG_IMAGE_SIZE depends on
  // it. libpng then converts the stored format to 8-bit RGBA, and a file without transparency
  // comes out with alpha 255, which kOpaque accepts.
  image.format = PNG_FORMAT_RGBA;
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    ADD_FAILURE() << file << ": " << image.message;
    png_image_free(&image);
    // The buffer was sized before the read failed, so it is emptied again for the caller to
    // recognise the failure and skip the size and look checks.
    out.rgba.clear();
    return out;
  }
  out.width = int(image.width);
  out.height = int(image.height);
  return out;
}

// Mean absolute channel difference between pixel lines a and b (columns when `columns`).
double lineDifference(const Decoded& img, int a, int b, bool columns) {
  int n = columns ? img.height : img.width;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const uint8_t* p = columns ? img.at(a, i) : img.at(i, a);
    const uint8_t* q = columns ? img.at(b, i) : img.at(i, b);
    for (int c = 0; c < 4; ++c) sum += std::abs(int(p[c]) - int(q[c]));
  }
  return sum / (n * 4.0);
}

// The seam between the last and the first line must be no rougher than the neighbouring
// lines next to it on either side (local, so a line painted across the edge compares with
// itself).
void expectSeamless(const Decoded& img, bool columns, const std::string& what) {
  int n = columns ? img.width : img.height;
  double inner = 0;
  // Four neighbouring pairs from each end, eight differences in all. The indices reach 4 and n -
  // 5, so the picture needs at least five lines along the checked axis.
  for (int i = 0; i < 4; ++i) {
    inner += lineDifference(img, i, i + 1, columns) + lineDifference(img, n - 2 - i, n - 1 - i, columns);
  }
  inner /= 8;
  double seam = lineDifference(img, n - 1, 0, columns);
  // The added 2.0 lets nearly flat edges pass, where inner is close to 0 and a factor alone would
  // allow nothing. With inner = 4 the seam may reach 8; with inner = 0 it may reach 2.
  EXPECT_LE(seam, inner * 1.5 + 2.0) << what << (columns ? ": left/right" : ": top/bottom")
                                     << " seam " << seam << " vs. " << inner << " next to it";
}

// Makes one pass over the pixels and then judges the counts. img must hold at least one pixel, as
// the first one is the reference for alike; the test's empty check before the call sees to that.
void expectLook(const Decoded& img, unsigned look, const std::string& what) {
  size_t pixels = size_t(img.width) * img.height, seen = 0, opaque = 0, alike = 0;
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &img.rgba[i * 4];
    seen += p[3] > 16;
    opaque += p[3] == 255;
    alike += std::equal(p, p + 4, img.rgba.data());
  }
  // Integer division: a 64 by 64 picture has 4096 pixels, so more than 40 must have alpha above
  // 16.
  EXPECT_GT(seen, pixels / 100) << what << ": hardly anything visible";
  if (look & kOpaque) {
    EXPECT_EQ(opaque, pixels) << what << ": not opaque";
  }
  if (look & kPlain) {
    EXPECT_EQ(alike, pixels) << what << ": not one flat colour";
  } else {
    EXPECT_LT(alike, pixels) << what << ": blank";
  }
  if (look & kTileX) expectSeamless(img, true, what);
  if (look & kTileY) expectSeamless(img, false, what);
}

std::vector<SizeClass> classesOf(Classes c) {
  switch (c) {
    case Classes::LdHd: return {SizeClass::LD, SizeClass::HD};
    case Classes::LdMdHd: return {SizeClass::LD, SizeClass::MD, SizeClass::HD};
    default: return {SizeClass::Single};
  }
}

class ArtContentTest : public ::testing::TestWithParam<Picture> {};

TEST_P(ArtContentTest, EveryVariantHasItsSizeAndLook) {
  const Picture& p = GetParam();
  // Without kLang the list holds one empty string, not nothing, so the inner loop still runs once
  // and adds no language suffix.
  std::vector<std::string> languages = (p.look & kLang) ? std::vector<std::string>{"EN", "DE"}
                                                        : std::vector<std::string>{""};
  for (SizeClass c : classesOf(p.classes)) {
    for (const std::string& lang : languages) {
      std::string name = std::string(p.resource) + RenderPlan::suffixOf(c) + (lang.empty() ? "" : "_" + lang);
      std::filesystem::path file = std::filesystem::path(PARKING_GENERATED_CONTENT_DIR) / (name + ".png");
      // A missing file ends the test for this picture at once, while one that doesn't decode has
      // already been reported by decode and only skips to the next variant.
      ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file << " is missing";
      Decoded img = decode(file);
      if (img.rgba.empty()) continue;
      int percent = RenderPlan::percentOf(c);
      EXPECT_EQ(img.width, RenderPlan::scaledSide(p.width, percent)) << name;
      EXPECT_EQ(img.height, RenderPlan::scaledSide(p.height, percent)) << name;
      expectLook(img, p.look, name);
    }
  }
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, and needs names
// unique within a suite, so Interface/lock becomes Interface_lock. Two resources in one table that
// differ only in / against _ would clash.
std::string nameOf(const ::testing::TestParamInfo<Picture>& info) {
  std::string n = info.param.resource;
  for (char& ch : n) {
    if (ch == '/') ch = '_';
  }
  return n;
}

INSTANTIATE_TEST_SUITE_P(HudAndControls, ArtContentTest, ::testing::ValuesIn(kHudAndControls), nameOf);
INSTANTIATE_TEST_SUITE_P(GuideRankAndTiles, ArtContentTest, ::testing::ValuesIn(kGuideRankAndTiles), nameOf);
INSTANTIATE_TEST_SUITE_P(Menus, ArtContentTest, ::testing::ValuesIn(kMenus), nameOf);
INSTANTIATE_TEST_SUITE_P(Ui, ArtContentTest, ::testing::ValuesIn(kUi), nameOf);
INSTANTIATE_TEST_SUITE_P(Textures, ArtContentTest, ::testing::ValuesIn(kTextures), nameOf);

// The seam check itself must catch a seam: a left-to-right ramp does not tile.
TEST(ArtContentCheckTest, SeamCheckFindsARamp) {
  // All bytes start at 255 and only red is overwritten, running from 0 to 252 across. Neighbouring
  // columns differ by 4 in one of four channels, a mean of 1, so the limit is 1 * 1.5 + 2 = 3.5,
  // while the seam is 252 / 4 = 63. The rows are identical, giving 0.
  Decoded ramp{64, 8, std::vector<uint8_t>(64 * 8 * 4, 255)};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 64; ++x) ramp.rgba[(size_t(y) * 64 + x) * 4] = uint8_t(x * 4);
  }
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    // The expected failure is collected in failures instead of failing this test. The inner scope
    // ends the interception, so the check on the count after it reports normally.
    expectSeamless(ramp, true, "ramp");
    expectSeamless(ramp, false, "ramp");
  }
  EXPECT_EQ(failures.size(), 1);  // the columns have a seam, the rows do not
}

}  // namespace
}  // namespace tools::art
