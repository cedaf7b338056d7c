/*
 * Checks text rendering data from the face file up to the texture: glyph lookup by character, size
 * and style, metrics and kerning, font description files with their error messages, loading by
 * resource path, and the packing of glyph pictures into atlas pages. Glyphs point to a texture and
 * a uv rectangle in it, and several tests follow that link to read the pixels back. Plain tests
 * create fonts directly, while those that load through Resources run inside the world fixture.
 * They depend on the DejaVu faces and on the project's own content folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/gui/font.h"
#include "engine/gui/font_atlas.h"
#include "engine/gui/rich_text.h"
#include "engine/scene/resources.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::core::LogCapture;
using engine::core::Rect;
using engine::gui::Font;
using engine::gui::FontAtlas;
using engine::gui::FontStyle;
using engine::gui::Glyph;
using engine::scene::Resources;

const std::filesystem::path kContent = std::filesystem::path(PARKING_SOURCE_DIR) / "content";

// The largest coverage inside a glyph's place in its atlas texture.
int maxAlpha(const Glyph& g) {
  const auto& t = *g.texture;
  int x0 = static_cast<int>(g.uv.x * t.width() + 0.5f);
  // uv is measured from the bottom and pixel rows from the top, so the glyph's upper edge is 1 - y
  // - height. In a texture 256 high, y = 0.875 and height = 0.0625 give row 16. The added half
  // rounds to the nearest pixel, as the product may land just below a whole number.
  int y0 = static_cast<int>((1.0f - g.uv.y - g.uv.height) * t.height() + 0.5f);
  int best = 0;
  for (int y = y0; y < y0 + g.height; ++y) {
    for (int x = x0; x < x0 + g.width; ++x) best = std::max(best, static_cast<int>(t.pixel(x, y).a * 255.0f + 0.5f));
  }
  return best;
}

TEST(FontTest, GermanFrenchAndCyrillicLettersHaveGlyphsInEveryStyle) {
  auto font = Font::create("DejaVuSans", 24);
  ASSERT_TRUE(font);
  for (FontStyle style : {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic}) {
    for (char32_t c : engine::gui::RichText::decode("ÄÖÜäöüßéèçàêëÉÀЖЯщЁжы")) {
      EXPECT_TRUE(font->hasGlyph(c, style)) << static_cast<uint32_t>(c);
      const Glyph& g = font->glyph(c, 24, style);
      // Index 0 is the face's placeholder for a character it lacks.
      EXPECT_NE(g.index, 0u);
      EXPECT_GT(g.width, 0);
      EXPECT_GT(g.advance, 0.0f);
      ASSERT_TRUE(g.texture);
    }
  }
  FontAtlas::flushAll();
  const Glyph& sz = font->glyph(U'ß', 24, FontStyle::Normal);
  // A limit below 255 leaves room for smoothed edges, yet an empty slot would still fail.
  EXPECT_GT(maxAlpha(sz), 200) << "the glyph's pixels reached its atlas texture";
}

TEST(FontTest, MissingCharactersAndSpaces) {
  auto font = Font::create("DejaVuSans", 16);
  ASSERT_TRUE(font);
  EXPECT_FALSE(font->hasGlyph(U'\u4E2D'));
  // An unknown character still yields a usable glyph, so text containing one can be laid out. Ask
  // hasGlyph() to tell the difference.
  EXPECT_EQ(font->glyph(U'\u4E2D', 16, FontStyle::Normal).index, 0u);
  const Glyph& space = font->glyph(U' ', 16, FontStyle::Normal);
  // A space has nothing to draw and therefore no texture, but it still moves the pen. Code that
  // draws glyphs has to check the texture first.
  EXPECT_FALSE(space.texture);
  EXPECT_GT(space.advance, 0.0f);
}

TEST(FontTest, SizesStylesAndKerning) {
  auto font = Font::create("DejaVuSans", 20);
  ASSERT_TRUE(font);
  // Zero or a negative size stands for the font's own size, and anything too large is cut to the
  // maximum.
  EXPECT_EQ(font->resolveSize(0), 20);
  EXPECT_EQ(font->resolveSize(-3), 20);
  EXPECT_EQ(font->resolveSize(1000), Font::kMaxSize);
  const Glyph& small = font->glyph(U'H', 20, FontStyle::Normal);
  // The earlier reference is read again after this call, so adding a glyph must not move those
  // already handed out.
  const Glyph& big = font->glyph(U'H', 40, FontStyle::Normal);
  // Each size is rounded to whole pixels by itself, so doubling is only exact to within two.
  EXPECT_NEAR(big.height, 2 * small.height, 2);
  EXPECT_GT(font->metrics(40, FontStyle::Normal).lineHeight, font->metrics(20, FontStyle::Normal).lineHeight);
  EXPECT_GT(font->glyph(U'm', 20, FontStyle::Bold).advance, font->glyph(U'm', 20, FontStyle::Normal).advance);
  uint32_t a = font->glyph(U'A', 40, FontStyle::Normal).index;
  uint32_t v = font->glyph(U'V', 40, FontStyle::Normal).index;
  // Kerning is looked up by glyph index, not by character. A and V slope into each other and are
  // drawn closer together, hence the negative value; two upright H need no change.
  EXPECT_LT(font->kerning(a, v, 40, FontStyle::Normal), 0.0f);
  uint32_t h = font->glyph(U'H', 40, FontStyle::Normal).index;
  EXPECT_EQ(font->kerning(h, h, 40, FontStyle::Normal), 0.0f);
}

TEST(FontTest, BoldFaceNamesKeepTheirWeightAndFindTheirItalic) {
  auto bold = Font::create("DejaVuSans-Bold", 20);
  auto normal = Font::create("DejaVuSans", 20);
  ASSERT_TRUE(bold && normal);
  // Asking a bold face for the normal style gives the bold face itself, so the width equals that
  // of the regular face in bold.
  EXPECT_EQ(bold->glyph(U'm', 20, FontStyle::Normal).advance, normal->glyph(U'm', 20, FontStyle::Bold).advance);
  EXPECT_TRUE(bold->hasGlyph(U'Ж', FontStyle::Italic));
  EXPECT_TRUE(Font::create("DejaVuSansMono", 12));
  EXPECT_FALSE(Font::create("NoSuchFace", 12));
  EXPECT_FALSE(Font::create("../dejavu/DejaVuSans", 12)) << "a face is a file name, not a path";
  // Creation refuses a size of zero, unlike resolveSize(), which takes it to mean the default.
  EXPECT_FALSE(Font::create("DejaVuSans", 0));
}

TEST(FontTest, FontFilesAndTheirErrors) {
  auto font = Font::fromJson(R"({"face": "DejaVuSans-Bold", "size": 22, "color": [1, 0.5, 0]})", "Fonts/A.json");
  ASSERT_TRUE(font) << font.error();
  EXPECT_EQ(font.value()->size(), 22);
  EXPECT_EQ(font.value()->faceName(), "DejaVuSans-Bold");
  // The file gives three channels, and alpha is filled in as 1.
  EXPECT_EQ(font.value()->color, engine::core::Color(1, 0.5f, 0, 1));

  struct Case {
    const char* json;
    const char* message;
  };
  // Every entry has a single fault, so the message can only come from the member under test. A
  // fractional size is refused, not rounded.
  const Case cases[] = {
      {"[1]", "Fonts/A.json: expected an object at the top"},
      {R"({"size": 10})", "Fonts/A.json: face: expected the name of a face file"},
      {R"({"face": "/etc/passwd", "size": 10})", "Fonts/A.json: face: expected the name"},
      {R"({"face": "../../../tmp/x", "size": 10})", "Fonts/A.json: face: expected the name"},
      {R"({"face": "DejaVuSans", "size": 0})", "Fonts/A.json: size: expected a whole number of pixels"},
      {R"({"face": "DejaVuSans", "size": 12.5})", "Fonts/A.json: size: expected a whole number of pixels"},
      {R"({"face": "DejaVuSans", "size": 300})", "Fonts/A.json: size: expected a whole number of pixels"},
      {R"({"face": "Missing", "size": 12})", "Fonts/A.json: no face 'Missing'"},
  };
  for (const Case& c : cases) {
    auto read = Font::fromJson(c.json, "Fonts/A.json");
    ASSERT_FALSE(read) << c.json;
    // rfind() with position 0 returns 0 only when the error starts with the message, so the table
    // may hold just the beginning of a long text.
    EXPECT_EQ(read.error().rfind(c.message, 0), 0u) << c.json << " gave: " << read.error();
  }
}

TEST(FontTest, ABadColourIsReportedAndTheFontStaysWhite) {
  // The capture has to exist before the font is read, or the report would be missed. A bad colour
  // does not stop the load, unlike a bad face or size.
  LogCapture log;
  auto font = Font::fromJson(R"({"face": "DejaVuSans", "size": 12, "color": "red"})", "Fonts/A.json");
  ASSERT_TRUE(font) << font.error();
  EXPECT_EQ(font.value()->color, engine::core::Color::white());
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Fonts/A.json: color: expected a colour [r, g, b, a] or "
                                                   "\"#rrggbbaa\""}));
}

class FontResourcesTest : public parking::testing::WorldFixture {};

TEST_F(FontResourcesTest, FontsLoadByResourcePathWithUiPathsFallingBack) {
  auto hd = Resources::load<Font>("Fonts/Menu_HD");
  ASSERT_TRUE(hd);
  // These values come from the content file, so editing that font means updating them here.
  EXPECT_EQ(hd->size(), 47);
  EXPECT_EQ(hd->faceName(), "DejaVuSans-Bold");
  EXPECT_EQ(hd->name(), "Fonts/Menu_HD");
  // The path names no file under Fonts, yet it must lead to the same font as the direct path
  // above.
  EXPECT_EQ(Resources::load<Font>("UI/Menu/Menu_HD"), hd);
  EXPECT_FALSE(Resources::load<Font>("Fonts/NoSuchFont"));
  EXPECT_FALSE(Resources::load<Font>("UI/Menu/NoSuchFont"));
}

TEST_F(FontResourcesTest, EveryContentFontFileLoads) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kContent / "Fonts")) {
    if (entry.path().extension() != ".json") continue;
    ++count;
    // A resource path is the folder plus the file name without its extension.
    EXPECT_TRUE(Resources::load<Font>("Fonts/" + entry.path().stem().string())) << entry.path();
  }
  // Without this check an empty folder would pass, since the loop would test nothing.
  EXPECT_GT(count, 0);
}

TEST_F(FontResourcesTest, BrokenFontFileIsLoggedAndGivesNothing) {
  auto root = std::filesystem::temp_directory_path() / "parking_font_test";
  std::filesystem::create_directories(root / "Fonts");
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before it is loaded. The size is left out on purpose.
  std::ofstream(root / "Fonts" / "Broken.json") << R"({"face": "DejaVuSans"})";
  Resources::addContentRoot(root);
  LogCapture log;
  EXPECT_FALSE(Resources::load<Font>("Fonts/Broken"));
  EXPECT_TRUE(log.contains("[Font]: Fonts/Broken.json: size: expected a whole number of pixels"));
  std::filesystem::remove_all(root);
}

TEST(FontAtlasTest, GlyphsArePackedWithoutOverlapAcrossPages) {
  FontAtlas atlas(16);
  // More 60 x 60 pictures than one page holds.
  int perPage = (atlas.pageSide() / 61) * (atlas.pageSide() / 61);
  std::vector<uint8_t> coverage(60 * 60, 255);
  std::vector<FontAtlas::Slot> slots;
  // The 61 used for perPage is a picture's 60 pixels plus one of spacing. A side of 1024, for
  // example, holds 16 x 16 = 256 pictures, and the ten extra ones spill onto a second page.
  for (int i = 0; i < perPage + 10; ++i) slots.push_back(atlas.add(60, 60, coverage));
  EXPECT_GE(atlas.pageCount(), 2);
  for (size_t i = 0; i < slots.size(); ++i) {
    const Rect& a = slots[i].uv;
    EXPECT_GE(a.x, 0.0f);
    EXPECT_GE(a.y, 0.0f);
    EXPECT_LE(a.xMax(), 1.0f);
    EXPECT_LE(a.yMax(), 1.0f);
    for (size_t j = i + 1; j < slots.size(); ++j) {
      // Rectangles on different pages may share coordinates, so only pairs on the same texture are
      // compared.
      if (slots[i].texture == slots[j].texture) {
        EXPECT_FALSE(a.overlaps(slots[j].uv)) << i << " and " << j;
      }
    }
  }
  // A picture without area, or with fewer bytes than width times height, gets a slot without a
  // texture.
  EXPECT_FALSE(atlas.add(0, 10, {}).texture);
  EXPECT_FALSE(atlas.add(10, 10, std::vector<uint8_t>(5)).texture) << "too few coverage bytes";
}

TEST(FontAtlasTest, AFlushRaisesTheVersionOfPagesWithNewGlyphsOnly) {
  FontAtlas atlas(16);
  std::vector<uint8_t> coverage(4 * 3, 200);
  FontAtlas::Slot slot = atlas.add(4, 3, coverage);
  ASSERT_TRUE(slot.texture);
  const uint64_t before = slot.texture->version();
  atlas.flush();
  const uint64_t flushed = slot.texture->version();
  EXPECT_GT(flushed, before) << "the GPU copy is made again";
  atlas.flush();
  // A second flush with nothing added must leave the version alone, or the page would be uploaded
  // again for no gain.
  EXPECT_EQ(slot.texture->version(), flushed) << "nothing new, nothing to upload";
  // The glyph's coverage is the alpha of its place in the page, rows from the top.
  const int side = atlas.pageSide();
  const int x = static_cast<int>(slot.uv.x * side + 0.5f);
  // The same flip from bottom-based uv to top-based rows as in maxAlpha(), written with yMax().
  const int top = static_cast<int>((1.0f - slot.uv.yMax()) * side + 0.5f);
  EXPECT_NEAR(slot.texture->pixel(x, top).a, 200 / 255.0f, 1e-3f);
  // The opposite corner of the 4 x 3 picture. The pixel at x + 4 lies just outside and must stay
  // empty, which keeps neighbouring glyphs apart.
  EXPECT_NEAR(slot.texture->pixel(x + 3, top + 2).a, 200 / 255.0f, 1e-3f);
  EXPECT_EQ(slot.texture->pixel(x + 4, top).a, 0.0f);
  // Only 4 of the 12 bytes are needed here: a buffer that is too long is accepted. The picture
  // joins the same page, so the next flush raises its version again.
  EXPECT_EQ(atlas.add(2, 2, coverage).texture, slot.texture);
  atlas.flush();
  EXPECT_GT(slot.texture->version(), flushed);
}

}  // namespace
