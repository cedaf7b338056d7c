/*
 * Checks the rich-text parser and its helpers directly, with no runtime or font. Parsing turns
 * marked-up text into runs that carry their style, and describe() flattens these to strings so
 * that a whole result compares and prints as one list. Separate tests cover colour values and the
 * decoding of UTF-8.
 */
#include <gtest/gtest.h>

#include "engine/gui/rich_text.h"

namespace {

using engine::core::Color;
using engine::gui::RichText;
using engine::gui::TextRun;

// A run as "text|b|i|size|#color" for compact expectations.
std::string describe(const TextRun& r) {
  std::string out;
  // Characters beyond ASCII become '?', so expectations built on this cannot tell them apart.
  for (char32_t c : r.text) out += c < 0x80 ? static_cast<char>(c) : '?';
  out += r.bold ? "|b" : "|-";
  out += r.italic ? "|i" : "|-";
  out += "|" + std::to_string(r.size);
  // The colour is added only where a tag set one. Adding 0.5 rounds to the nearest byte, so that a
  // value stored slightly below 128 / 255 still prints as 128.
  if (r.color) out += "|" + std::to_string(static_cast<int>(r.color->r * 255 + 0.5f)) + "," +
                      std::to_string(static_cast<int>(r.color->g * 255 + 0.5f)) + "," +
                      std::to_string(static_cast<int>(r.color->b * 255 + 0.5f)) + "," +
                      std::to_string(static_cast<int>(r.color->a * 255 + 0.5f));
  return out;
}

std::vector<std::string> describe(const std::vector<TextRun>& runs) {
  std::vector<std::string> out;
  for (const TextRun& r : runs) out.push_back(describe(r));
  return out;
}

// A tag that cannot be understood, or an end with no start, stays in the text as written. Size 0
// means that no size tag applies.
TEST(RichTextTest, ParsesTagsNestingAndLiterals) {
  struct Case {
    const char* text;
    std::vector<std::string> runs;
  };
  // Ends need not come in reverse order: in "<b><i>x</b>y</i>" the </b> ends bold although <i> was
  // opened later, and y stays italic.
  const Case cases[] = {
      {"plain", {"plain|-|-|0"}},
      {"<b>bold</b> rest", {"bold|b|-|0", " rest|-|-|0"}},
      {"<b>a<i>b</i>c</b>", {"a|b|-|0", "b|b|i|0", "c|b|-|0"}},
      {"<size=30>x<size=12>y</size>z</size>", {"x|-|-|30", "y|-|-|12", "z|-|-|30"}},
      {"<color=#ff000080>x</color>", {"x|-|-|0|255,0,0,128"}},
      {"<color=orange><b>x</b></color>", {"x|b|-|0|255,165,0,255"}},
      {"<b>unclosed", {"unclosed|b|-|0"}},
      {"<b><i>x</b>y</i>", {"x|b|i|0", "y|-|i|0"}},
      {"<u>x</u>", {"<u>x</u>|-|-|0"}},
      {"x</b>", {"x</b>|-|-|0"}},
      {"<color=nope>x</color>", {"<color=nope>x</color>|-|-|0"}},
      {"<size=0>x</size>", {"<size=0>x</size>|-|-|0"}},
      {"<size=abc>x", {"<size=abc>x|-|-|0"}},
      {"<b=1>x", {"<b=1>x|-|-|0"}},
      {"a < b <b>c</b>", {"a < b |-|-|0", "c|b|-|0"}},
      {"tail <", {"tail <|-|-|0"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(RichText::parse(c.text, true)), c.runs) << c.text;
}

TEST(RichTextTest, WithoutMarkupTagsAreText) {
  EXPECT_EQ(describe(RichText::parse("<b>x</b>", false)), std::vector<std::string>{"<b>x</b>|-|-|0"});
}

TEST(RichTextTest, ColorValues) {
  // The last two of eight digits are alpha: hex 40 is 64, so 64 / 255. Six digits mean full alpha.
  EXPECT_EQ(RichText::parseColor("#00ff0040"), Color(0, 1, 0, 64 / 255.0f));
  EXPECT_EQ(RichText::parseColor("#102030"), Color(16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1));
  EXPECT_EQ(RichText::parseColor("red"), Color(1, 0, 0, 1));
  // Five digits, digits that are not hex and a name with a capital letter all give no value.
  EXPECT_FALSE(RichText::parseColor("#12345"));
  EXPECT_FALSE(RichText::parseColor("#gg0000"));
  EXPECT_FALSE(RichText::parseColor("Red"));
}

TEST(RichTextTest, DecodesUtf8AndReplacesMalformedBytes) {
  EXPECT_EQ(RichText::decode("ÄßЖ€😀"), std::u32string(U"ÄßЖ€😀"));
  // C3 announces a second byte that does not come, which costs one replacement character.
  EXPECT_EQ(RichText::decode("a\xC3"), std::u32string(U"a\uFFFD"));
  EXPECT_EQ(RichText::decode("\xC0\x80"), std::u32string(U"\uFFFD\uFFFD")) << "overlong";
  // The three bytes are replaced one by one, and decoding picks up again at the x.
  EXPECT_EQ(RichText::decode("\xED\xA0\x80x"), std::u32string(U"\uFFFD\uFFFD\uFFFDx")) << "surrogate";
  EXPECT_EQ(RichText::decode("\xFF"), std::u32string(U"\uFFFD"));
}

}  // namespace
