/*
 * Checks the path from a recipe file to a painted texture: hex colours, the painter, and loading
 * recipes from JSON. The painter tests build their recipe in code, so they don't depend on the
 * loader, while the loader tests write a temporary file and read it back. Bad colours, unknown
 * kinds and missing entries must surface as exceptions.
 */
#include "tools/art/texture_painter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/art/rgba.h"
#include "tools/art/texture_recipe.h"

namespace tools::art {
namespace {

TEST(RgbaTest, ParsesHexColoursAndRejectsOthers) {
  Rgba c = Rgba::fromHex("#ff8000");
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  // Channels are mapped from 0..255 to 0..1: 80 hex is 128, giving 128 / 255. Six digits leave
  // alpha at 1, and a seventh and eighth set it.
  EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  EXPECT_NEAR(Rgba::fromHex("#FFFFFF40").a, 64 / 255.0f, 1e-6);
  for (const char* bad : {"ff8000", "#ff80", "#ff800g", "#ff8000ff00", ""}) {
    EXPECT_THROW(Rgba::fromHex(bad), std::invalid_argument) << bad;
  }
}

TextureRecipe smallAsphalt() {
  TextureRecipe r;
  r.resource = "Textures/test";
  r.kind = "asphalt";
  // Width and height differ, so a swap of the two would show in the size checks.
  r.width = 32;
  r.height = 16;
  r.seed = 9;
  r.colors = {{"base", Rgba::fromHex("#505050")}, {"light", Rgba::fromHex("#909090")},
              {"dark", Rgba::fromHex("#202020")}};
  return r;
}

TEST(TexturePainterTest, PaintsTheRecipeSizeDeterministically) {
  Pixmap a = TexturePainter::paint(smallAsphalt());
  Pixmap b = TexturePainter::paint(smallAsphalt());
  ASSERT_EQ(a.width(), 32);
  ASSERT_EQ(a.height(), 16);
  bool varies = false;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      EXPECT_EQ(a.at(x, y).r, b.at(x, y).r);
      varies = varies || a.at(x, y).r != a.at(0, 0).r;
    }
  }
  EXPECT_TRUE(varies);
}

TEST(TexturePainterTest, ReportsUnknownKindsAndMissingColours) {
  TextureRecipe r = smallAsphalt();
  r.kind = "marble";
  EXPECT_THROW(TexturePainter::paint(r), std::invalid_argument);
  r = smallAsphalt();
  r.colors.erase("dark");
  EXPECT_THROW(TexturePainter::paint(r), std::invalid_argument);
}

class RecipeFileTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(path_); }
  // The temporary stream closes at the end of the statement, so the text is written out before
  // loadAll opens the file; opening truncates, so each write replaces the last.
  void write(const char* text) { std::ofstream(path_) << text; }
  std::filesystem::path path_ =
      std::filesystem::temp_directory_path() / ("art_recipes_" + std::to_string(::getpid()) + ".json");
};

TEST_F(RecipeFileTest, LoadsRecipesInFileOrder) {
  write(R"({"textures": [
    {"resource": "Textures/a", "kind": "grass", "size": [8, 4], "seed": 3, "alpha": true,
     "colors": {"base": "#102030"}, "params": {"cells": 5}},
    {"resource": "Textures/b", "kind": "tyre", "size": [2, 2]}]})");
  auto recipes = TextureRecipe::loadAll(path_);
  ASSERT_EQ(recipes.size(), 2u);
  TextureRecipe a = TextureRecipe::find(recipes, "Textures/a");
  EXPECT_EQ(a.width, 8);
  EXPECT_EQ(a.height, 4);
  EXPECT_EQ(a.seed, 3u);
  EXPECT_TRUE(a.alpha);
  EXPECT_NEAR(a.color("base").b, 0x30 / 255.0f, 1e-6);
  EXPECT_EQ(a.param("cells", 0), 5);
  // rows is not in the file, so the caller's default comes back.
  EXPECT_EQ(a.param("rows", 16), 16);
  EXPECT_FALSE(recipes[1].alpha);
  EXPECT_THROW(TextureRecipe::find(recipes, "Textures/c"), std::invalid_argument);
}

TEST_F(RecipeFileTest, NamesTheFileOnMalformedContent) {
  for (const char* text : {R"({"textures": [{"kind": "grass", "size": [8, 8]}]})",
                           R"({"textures": [{"resource": "a", "kind": "grass", "size": [0, 8]}]})",
                           R"({"textures": [{"resource": "a", "kind": "grass", "size": [8, 8],
                                "colors": {"base": "blue"}}]})",
                           "not json"}) {
    write(text);
    try {
      // std::invalid_argument, which Rgba::fromHex throws for a bad colour, is not a
      // std::runtime_error and would escape the catch; loadAll has to report each of these cases
      // as a runtime_error with the path in its message.
      TextureRecipe::loadAll(path_);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path_.string()), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tools::art
