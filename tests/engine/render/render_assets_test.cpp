/*
 * Writes small pictures, materials and animation clips into a temporary content folder and loads
 * them back by path. The fixture makes that folder the only content root, so the loaders see just
 * what a test has written. Textures are checked for lazy decoding and for releasing and rereading
 * their pixels. Materials and clips are checked for tolerant reading: a bad entry is logged and
 * left out while the rest of the file is kept, and the tests compare the exact log messages. Log
 * captures are created before the call whose messages they check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/platform/image.h"
#include "engine/render/animation_clip.h"
#include "engine/render/content_reader.h"
#include "engine/render/material.h"
#include "engine/render/render_types.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "tests/support/world_fixture.h"

namespace {

using namespace engine::render;
using engine::core::Color;
using engine::scene::Resources;
namespace fs = std::filesystem;

// A content root in a temporary folder with the render loaders registered.
class RenderAssetsTest : public parking::testing::WorldFixture {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    // Removing the folder first clears what an interrupted run with the same id may have left.
    root = fs::path(::testing::TempDir()) / ("render_assets_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Textures");
    fs::create_directories(root / "Materials");
    fs::create_directories(root / "Anim");
    WorldFixture::SetUp();
  }
  void configure(engine::runtime::RuntimeOptions& options) override { options.contentRoots = {root}; }
  void TearDown() override {
    // The world goes first, so that nothing in it can still want a file when the folder is
    // deleted.
    WorldFixture::TearDown();
    fs::remove_all(root);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // caller loads it.
  void write(const fs::path& relative, const std::string& text) { std::ofstream(root / relative) << text; }
  // Top half red, bottom half blue.
  void writePicture(const char* relative, int w, int h) {
    // Row 0 is the top row. The two halves differ so clearly that a picture read upside down is
    // noticed.
    engine::platform::Image img(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) img.setPixel(x, y, y < h / 2 ? engine::platform::Image::Pixel{255, 0, 0, 255} : engine::platform::Image::Pixel{0, 0, 255, 255});
    }
    ASSERT_TRUE(img.writeFile(root / relative));
  }
  fs::path root;
};

TEST_F(RenderAssetsTest, TexturesLoadFromPngAndJpegWithTheTopRowFirst) {
  writePicture("Textures/flag.png", 8, 6);
  writePicture("Textures/photo.jpg", 16, 16);
  for (const char* path : {"Textures/flag", "Textures/photo"}) {
    auto tex = Resources::load<Texture>(path);
    ASSERT_NE(tex, nullptr) << path;
    EXPECT_EQ(tex->name(), path);
    // Samples one pixel in from the edges, well inside each half. The loose limits of 0.8 and 0.2
    // allow for the colour errors of JPEG, which does not store exact values.
    Color top = tex->pixel(1, 1), bottom = tex->pixel(1, tex->height() - 2);
    EXPECT_GT(top.r, 0.8f) << path;
    EXPECT_LT(top.b, 0.2f) << path;
    EXPECT_GT(bottom.b, 0.8f) << path;
    EXPECT_LT(bottom.r, 0.2f) << path;
  }
  auto png = Resources::load<Texture>("Textures/flag");
  EXPECT_EQ(png->width(), 8);
  EXPECT_EQ(png->height(), 6);
  // Comparing pointers shows that the second load returns the same object and not an equal one.
  EXPECT_EQ(Resources::load<Texture>("Textures/flag"), png) << "loaded once";
}

TEST_F(RenderAssetsTest, APictureFromAFileReadsItAgainAfterLettingGoOfItsPixels) {
  writePicture("Textures/flag.png", 8, 6);
  auto fromFile = Resources::load<Texture>("Textures/flag");
  ASSERT_NE(fromFile, nullptr);
  // Has to be a copy, since the texture's own pixels are about to be dropped. Asking for pixels()
  // after the release decodes the file again.
  const std::vector<uint8_t> original = fromFile->pixels();
  fromFile->releasePixels();
  EXPECT_FALSE(fromFile->holdsPixels());
  EXPECT_EQ(fromFile->pixels(), original) << "read again from its file";
  EXPECT_TRUE(fromFile->holdsPixels());

  // Pixels made in code have nowhere to come back from: they stay.
  auto made = Texture::solid(4, 4, Color::red());
  made->releasePixels();
  EXPECT_TRUE(made->holdsPixels());
  EXPECT_GT(made->pixel(2, 2).r, 0.9f);

  // New pixels replace a released picture's file.
  fromFile->releasePixels();
  // 8 * 6 pixels of 4 bytes each. From now on the pixels no longer match the file, so the release
  // that follows must keep them, just as for a texture made in code.
  fromFile->setPixels(std::vector<uint8_t>(8 * 6 * 4, 7));
  fromFile->releasePixels();
  EXPECT_EQ(fromFile->pixels()[0], 7) << "set pixels cannot be read again from the file";
}

TEST_F(RenderAssetsTest, APictureFromAFileDecodesItsPixelsWhenFirstAskedFor) {
  writePicture("Textures/flag.png", 8, 6);
  writePicture("Textures/photo.jpg", 16, 10);
  // Neither size is square, so swapped width and height would show. Both formats must be able to
  // give their size without decoding.
  for (auto [path, w, h] : {std::tuple{"Textures/flag", 8, 6}, std::tuple{"Textures/photo", 16, 10}}) {
    auto tex = Resources::load<Texture>(path);
    ASSERT_NE(tex, nullptr) << path;
    EXPECT_EQ(tex->width(), w) << path;
    EXPECT_EQ(tex->height(), h) << path;
    EXPECT_FALSE(tex->holdsPixels()) << path << ": the size comes from the header alone";
    // Reading a single pixel decodes the whole picture, after which the texture holds its pixels.
    EXPECT_GT(tex->pixel(1, 1).r, 0.8f) << path;
    EXPECT_TRUE(tex->holdsPixels()) << path;
    EXPECT_EQ(tex->pixels().size(), static_cast<size_t>(w * h * 4)) << path;
  }
  // Read directly, a picture is decoded at once: its file may go away.
  auto read = Texture::readFile(root / "Textures/flag.png");
  ASSERT_TRUE(read) << read.error();
  EXPECT_TRUE(read.value()->holdsPixels());
  // The file is deleted before the pixel is read, so the colour can only come from memory.
  fs::remove(root / "Textures/flag.png");
  EXPECT_GT(read.value()->pixel(1, 1).r, 0.8f);
}

TEST_F(RenderAssetsTest, APictureWhoseDataIsDamagedBehindASoundHeaderDecodesClear) {
  writePicture("Textures/cut.png", 64, 64);
  // A PNG begins with an 8-byte signature and a 25-byte header chunk that holds the size. Keeping
  // 60 bytes therefore leaves width and height readable and cuts off in what follows.
  auto bytes = engine::platform::readFileBytes(root / "Textures/cut.png");
  ASSERT_TRUE(bytes);
  // The header and the start of the data survive.
  std::ofstream(root / "Textures/cut.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes->data()), 60);
  auto tex = Resources::load<Texture>("Textures/cut");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 64);
  // Capturing starts after the load, because the load succeeds on the header alone. The damage is
  // only found, and logged, when the first pixel is asked for.
  engine::core::LogCapture log;
  EXPECT_EQ(tex->pixel(10, 10), Color(0, 0, 0, 0));
  EXPECT_TRUE(log.contains("[Texture]: " + (root / "Textures/cut.png").string() + ": bad PNG")) << "said when drawn";
  // A failed decode still gives a buffer of full size, 64 * 64 * 4 = 16384 bytes, so code that
  // indexes it by width and height stays within bounds.
  EXPECT_EQ(tex->pixels().size(), 64u * 64u * 4u);
}

TEST_F(RenderAssetsTest, BrokenOrMissingTexturesGiveNothing) {
  // Unlike the cut picture above, this file has no readable header, so there is no size to make a
  // texture from and the load itself fails.
  write("Textures/broken.png", "not a picture");
  engine::core::LogCapture log;
  EXPECT_EQ(Resources::load<Texture>("Textures/broken"), nullptr);
  EXPECT_TRUE(log.contains("Texture 'Textures/broken' cannot be read"));
  EXPECT_EQ(Resources::load<Texture>("Textures/none"), nullptr);
}

TEST_F(RenderAssetsTest, MaterialFilesNameTheirShaderTexturesColoursAndFloats) {
  writePicture("Textures/npc_lo_col_a_x48.png", 4, 4);
  // Queue and double-sidedness are given on purpose with values other than those the Transparent
  // kind sets, so they must be applied after the shader. A texture may be an object with offset
  // and scale or just a path. The tint has three numbers and gets an alpha of 1.
  write("Materials/NPC_low.json", R"({
    "shader": "Transparent", "renderQueue": 3100, "doubleSided": false,
    "textures": {"_MainTex": {"texture": "Textures/npc_lo_col_a_x48", "offset": [0.5, 0], "scale": [2, 2]},
                 "_Detail": "Textures/npc_lo_col_a_x48"},
    "colors": {"_TintColor": [0.5, 0.25, 1], "_Color": [1, 1, 1, 0.5]},
    "floats": {"_Intensity": 2.5}
  })");
  auto m = Resources::load<Material>("Materials/NPC_low");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shader(), ShaderKind::Transparent);
  EXPECT_EQ(m->renderQueue(), 3100);
  EXPECT_FALSE(m->doubleSided());
  EXPECT_EQ(m->mainTexture(), Resources::load<Texture>("Textures/npc_lo_col_a_x48"));
  // Both properties name the same path and must share one loaded texture.
  EXPECT_EQ(m->getTexture("_Detail"), m->mainTexture());
  EXPECT_EQ(m->mainTextureOffset(), (engine::core::Vector2{0.5f, 0.0f}));
  EXPECT_EQ(m->mainTextureScale(), (engine::core::Vector2{2.0f, 2.0f}));
  EXPECT_EQ(m->getColor("_TintColor"), (Color{0.5f, 0.25f, 1.0f, 1.0f}));
  EXPECT_FLOAT_EQ(m->color().a, 0.5f);
  EXPECT_FLOAT_EQ(m->getFloat("_Intensity"), 2.5f);
}

TEST_F(RenderAssetsTest, MaterialProblemsAreLoggedAndTheRestIsKept) {
  engine::core::LogCapture log;
  auto read = ContentReader::readMaterial(R"({"shader": "Fancy", "textures": {"_MainTex": "Textures/gone"},
      "colors": {"_Color": "red"}, "floats": {"_Intensity": 3, "_Glow": "bright"}, "renderQueue": 1.5})",
                                          "Materials/x.json");
  ASSERT_TRUE(read) << read.error();
  const Material& m = *read.value();
  // An unknown shader name falls back to the lit, textured kind, and the good _Intensity beside
  // the bad _Glow is still read.
  EXPECT_EQ(m.shader(), ShaderKind::LitTextured);
  EXPECT_EQ(m.mainTexture(), nullptr);
  EXPECT_FLOAT_EQ(m.getFloat("_Intensity"), 3.0f);
  // The whole list is compared, so an extra message, a missing one or a different order fails the
  // test. Each message gives the file and the path of the entry within it.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{
                             "Materials/x.json: shader: unknown value 'Fancy' of ShaderKind",
                             "Materials/x.json: textures._MainTex: missing asset 'Textures/gone' (Texture)",
                             "Materials/x.json: colors._Color: expected a colour [r, g, b, a] or \"#rrggbbaa\"",
                             "Materials/x.json: floats._Glow: expected a number",
                             "Materials/x.json: renderQueue: expected a whole number"}));
  // Text that is not valid JSON leaves nothing to keep, so here the read fails as a whole.
  // Searching backwards from position 0 tests whether the error starts with the given text.
  auto broken = ContentReader::readMaterial("[1, 2", "Materials/y.json");
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().rfind("Materials/y.json: invalid JSON", 0), 0u) << broken.error();
}

TEST_F(RenderAssetsTest, AnimationClipFilesReadTracksAndKeys) {
  // Keys come in two forms: an array with the time first and then the values, or an object with
  // time and value. The last key of the third track and the whole fourth track are faulty on
  // purpose.
  write("Anim/rank_star_in_hd.anim.json", R"({
    "length": 0.6, "wrapMode": "ClampForever",
    "tracks": [
      {"path": "Star", "property": "localScale", "keys": [[0, 0, 0, 0], {"time": 0.5, "value": [1.2, 1.2, 1]}]},
      {"component": "GUITexture", "property": "color", "keys": [[0, 1, 1, 1, 0], [0.5, 1, 1, 1, 1]]},
      {"component": "MeshRenderer", "property": "enabled", "keys": [[0, 0], [0.3, 1], ["bad"]]},
      {"keys": []}
    ]})");
  engine::core::LogCapture log;
  auto clip = Resources::load<AnimationClip>("Anim/rank_star_in_hd");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->clipName(), "rank_star_in_hd") << "named after its file";
  // The length comes from the file and reaches past the last key at 0.5.
  EXPECT_FLOAT_EQ(clip->length(), 0.6f);
  EXPECT_EQ(clip->wrapMode, WrapMode::ClampForever);
  ASSERT_EQ(clip->tracks.size(), 3u);
  const AnimationTrack& scale = clip->tracks[0];
  EXPECT_EQ(scale.path, "Star");
  EXPECT_EQ(scale.valueCount, 3);
  // 0.25 lies halfway between the keys at 0 and 0.5, so the scale is halfway from 0 to 1.2.
  EXPECT_NEAR(scale.evaluate(0.25f)[0], 0.6f, 1e-5f);
  EXPECT_EQ(clip->tracks[1].valueCount, 4);
  EXPECT_TRUE(clip->tracks[2].step) << "on/off properties hold their keys";
  EXPECT_EQ(clip->tracks[2].keys.size(), 2u);
  // Just before the key at 0.3 the value is still 0; blending between the keys would give about
  // 0.97.
  EXPECT_FLOAT_EQ(clip->tracks[2].evaluate(0.29f)[0], 0.0f);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{
                             "Anim/rank_star_in_hd.anim.json: tracks[2].keys[2][0]: expected a number",
                             "Anim/rank_star_in_hd.anim.json: tracks[2].keys[2]: expected a time and 1 to 4 values; "
                             "the key is left out",
                             "Anim/rank_star_in_hd.anim.json: tracks[3]: a track needs a property; it is left out"}));

  // A name inside the file wins over the one passed as the last argument, which only serves as a
  // fallback, as the clip "d" below shows. An unknown wrap mode becomes Default, and a clip
  // without length or tracks has length 0.
  auto named = ContentReader::readAnimationClip(R"({"name": "police_siren_fast", "wrapMode": "Sometimes"})",
                                                "Anim/c.anim.json", "file");
  ASSERT_TRUE(named) << named.error();
  EXPECT_EQ(named.value()->clipName(), "police_siren_fast");
  EXPECT_EQ(named.value()->wrapMode, WrapMode::Default);
  EXPECT_FLOAT_EQ(named.value()->length(), 0.0f);
  auto clamped = ContentReader::readAnimationClip(R"({"wrapMode": "Clamp"})", "Anim/d.anim.json", "d");
  ASSERT_TRUE(clamped) << clamped.error();
  EXPECT_EQ(clamped.value()->clipName(), "d");
  // Clamp is accepted in files as another word for Once.
  EXPECT_EQ(clamped.value()->wrapMode, WrapMode::Once);
}

}  // namespace
