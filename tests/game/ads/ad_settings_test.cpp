/*
 * Loads ad settings from JSON files and checks both the values read and what is reported. Each
 * load takes the path to read and a separate label, and errors and log lines begin with the label.
 * A wrong field is logged and skipped while the load still succeeds. A missing file, invalid JSON
 * or a top level that is no object makes the load fail with a reason.
 */
#include "game/ads/ad_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace {

using game::ads::AdSettings;

TEST(AdSettingsTest, TheContentsSettingsNameTheScenesOfTheAdScreens) {
  engine::core::LogCapture log;
  auto read = AdSettings::load(std::string(PARKING_SOURCE_DIR) + "/content/Ads/settings.json", "Ads/settings.json");
  ASSERT_TRUE(read) << read.error();
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.texts().empty()) << log.texts().front();
  EXPECT_EQ(read->sceneForBuildIndex(1), "loader_aml");
  EXPECT_EQ(read->sceneForBuildIndex(2), "menu");
  EXPECT_EQ(read->bannerAdUnitId, AdSettings::kTestBannerAdUnit);
}

TEST(AdSettingsTest, WrongValuesAreReportedAndKeepTheirDefaults) {
  parking::testing::TempFolder folder;
  std::ofstream(folder / "settings.json")
      << R"({"webSiteUrl": 7, "sceneByBuildIndex": {"one": "menu", "2": "menu", "3": 4}, "tracking": true})";
  engine::core::LogCapture log;
  auto read = AdSettings::load(folder / "settings.json", "Ads/settings.json");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->webSiteUrl, "");
  // Only the entry "2" survives: "one" is no number, and "3" has a number where a scene name
  // belongs.
  EXPECT_EQ(read->sceneByBuildIndex, (std::map<int, std::string>{{2, "menu"}}));
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Ads/settings.json: webSiteUrl: expected a string",
                                                   "Ads/settings.json: sceneByBuildIndex.one: expected a whole "
                                                   "number as the key",
                                                   "Ads/settings.json: sceneByBuildIndex.3: expected a string",
                                                   "Ads/settings.json: tracking: unknown field"}));
}

TEST(AdSettingsTest, FilesThatAreNoSettingsFail) {
  parking::testing::TempFolder folder;
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"{\"webSiteUrl\": ", "invalid JSON"},
      {"[]", "expected an object at the top"},
  };
  for (const Case& c : cases) {
    // The temporary stream closes at the end of the statement, so the text is on disk before load
    // reads it. Opening it again replaces the text of the case before.
    std::ofstream(folder / "settings.json") << c.text;
    auto read = AdSettings::load(folder / "settings.json", "Ads/settings.json");
    ASSERT_FALSE(read) << c.text;
    // Only the start of the error is compared, so details may follow it.
    EXPECT_EQ(read.error().rfind(std::string("Ads/settings.json: ") + c.error, 0), 0u) << read.error();
  }
  auto missing = AdSettings::load(folder / "none.json", "Ads/none.json");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "Ads/none.json: no such file");
}

}  // namespace
