/*
 * Checks the table of translated picture texts: parsing it from JSON, listing a picture's
 * languages, and filling {{name}} placeholders in SVG source. The fixture parses the same small
 * table for each of its tests, and the texts contain & and < so that the XML escaping shows.
 */
#include "tools/art/text_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace tools::art {
namespace {

const char* kTexts = R"({"pictures": {
  "Interface/policy_headline": {
    "EN": {"title": "Privacy & Terms", "size": "38"},
    "DE": {"title": "Datenschutz <AGB>", "size": "36"}
  }
}})";

class TextTableTest : public ::testing::Test {
 protected:
  TextTable table_ = TextTable::parse(kTexts);
};

TEST_F(TextTableTest, ListsThePictureLanguagesAndNoneForOthers) {
  // The languages come back sorted, DE before EN, although the JSON lists EN first.
  EXPECT_EQ(table_.languagesOf("Interface/policy_headline"), (std::vector<std::string>{"DE", "EN"}));
  EXPECT_TRUE(table_.languagesOf("Interface/hud_lives").empty());
}

TEST_F(TextTableTest, FillsEveryPlaceholderEscapedForXml) {
  const char* svg = R"(<text font-size="{{size}}">{{title}}</text><desc>{{title}}</desc>)";
  EXPECT_EQ(table_.fill(svg, "Interface/policy_headline", "EN"),
            R"(<text font-size="38">Privacy &amp; Terms</text><desc>Privacy &amp; Terms</desc>)");
  EXPECT_EQ(table_.fill(svg, "Interface/policy_headline", "DE"),
            R"(<text font-size="36">Datenschutz &lt;AGB&gt;</text><desc>Datenschutz &lt;AGB&gt;</desc>)");
}

TEST_F(TextTableTest, PicturesWithoutLanguagesPassThroughUnchanged) {
  // Single braces are ordinary text, so { GO! } must survive.
  const char* svg = R"(<svg width="1" height="1"><text>{ GO! }</text></svg>)";
  EXPECT_EQ(table_.fill(svg, "Interface/countdown_go", ""), svg);
}

TEST_F(TextTableTest, ReportsEveryTextThatCannotBeFilled) {
  const std::string picture = "Interface/policy_headline";
  // In turn: an unknown key, an unknown language, an unknown picture, no language given, and a
  // placeholder without its closing braces.
  EXPECT_THROW(table_.fill("{{subtitle}}", picture, "EN"), std::invalid_argument);
  EXPECT_THROW(table_.fill("{{title}}", picture, "FR"), std::invalid_argument);
  EXPECT_THROW(table_.fill("{{title}}", "Interface/other", "EN"), std::invalid_argument);
  EXPECT_THROW(table_.fill("{{title}}", picture, ""), std::invalid_argument);
  EXPECT_THROW(table_.fill("<text>{{title</text>", picture, "EN"), std::invalid_argument);
}

TEST(TextTableParseTest, RejectsMalformedContent) {
  // Truncated JSON, no pictures object, and a number where a text belongs. The exception's type is
  // left open.
  EXPECT_ANY_THROW(TextTable::parse("{"));
  EXPECT_ANY_THROW(TextTable::parse(R"({"texts": {}})"));
  EXPECT_ANY_THROW(TextTable::parse(R"({"pictures": {"a": {"EN": {"title": 3}}}})"));
}

}  // namespace
}  // namespace tools::art
