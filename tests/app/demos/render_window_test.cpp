// Opens the "render_test" scene in a real window (Mesa's software renderer under Xvfb), takes
// a screenshot and checks coarsely that every element stands where it should in its colour.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

#include "app/demos/render_test_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/window/window.h"
#include "tests/support/world_fixture.h"

namespace {

using namespace engine::render;
using engine::core::Color;
using engine::core::Rect;
using engine::core::Vector3;
using parking::app::demos::registerRenderTestScene;

// Screen quads of every kind the 2D list carries, along the bottom edge of the screen.
class OverlayProbe : public engine::core::Component {
 public:
  void onGUI() override {
    DrawList2D& list = DrawList2D::current();
    list.add(plain({20, 20, 120, 60}, {1, 0, 1, 1}));
    Quad2D diamond = plain({300, 30, 60, 60}, {1, 1, 0, 1});
    diamond.transform = engine::core::Matrix4x4::translate({330, 60, 0}) *
                        engine::core::Matrix4x4::rotate(engine::core::Quaternion::euler(0, 0, 45)) *
                        engine::core::Matrix4x4::translate({-330, -60, 0});
    list.add(diamond);
    list.add(plain({420, 20, 60, 60}, {0.4f, 0.4f, 0.4f, 1}));
    Quad2D glow = plain({420, 20, 60, 60}, {1, 0, 0, 1});
    glow.blend = BlendMode2D::Additive;
    list.add(glow);
    Quad2D clipped = plain({520, 20, 200, 60}, {0, 1, 1, 1});
    clipped.hasClip = true;
    clipped.clip = {520, 20, 100, 60};
    list.add(clipped);
    // Edges on odd pixels, which a scene drawn at half size could not hold.
    list.add(plain({901, 21, 31, 31}, Color::white()));
    Quad2D picture = plain({760, 20, 100, 60}, Color::white());
    picture.texture = stripes_;
    list.add(picture);
    // A one-byte (alpha only) picture, as glyph pages are, tinted blue over a white quad.
    list.add(plain({980, 20, 100, 60}, Color::white()));
    Quad2D coverage = plain({980, 20, 100, 60}, Color::blue());
    coverage.texture = opaqueThenClear_;
    list.add(coverage);
    // Quads faded out to nothing, over the magenta one: they draw nothing and cost nothing.
    if (addFaded) {
      for (int i = 0; i < 3; ++i) list.add(plain({20, 20, 120, 60}, {0, 1, 0, 0}));
      Quad2D fadedGlow = plain({20, 20, 120, 60}, {0, 1, 0, 0});
      fadedGlow.blend = BlendMode2D::Additive;
      list.add(fadedGlow);
    }
    // A row of pictures, each its own texture, drawn one after another.
    for (size_t i = 0; i < swatches_.size(); ++i) {
      Quad2D q = plain({20.0f + 40.0f * i, 110, 30, 30}, Color::white());
      q.texture = swatches_[i];
      list.add(q);
    }
  }
  static inline bool addFaded = false;
  static Color stripe(size_t i) {
    const Color colors[] = {Color::red(), Color::green(), Color::blue(), {1, 1, 0, 1}};
    return colors[i];
  }
  static Color swatch(size_t i) {
    const Color colors[] = {Color::red(), Color::green(), Color::blue(), {1, 1, 0, 1}, {0, 1, 1, 1}};
    return colors[i % 5];
  }

 private:
  static Quad2D plain(Rect r, Color c) {
    Quad2D q;
    q.rect = r;
    q.color = c;
    return q;
  }
  // Four stripes from the top: red, green, blue, yellow, 50 rows each. 200 rows of 1 KiB are
  // more than one of the bands that the upload turns over at a time, and the stripes' edges
  // are not the bands' edges.
  std::shared_ptr<Texture> stripes_ = [] {
    constexpr int kWidth = 256, kRows = 200;
    std::vector<uint8_t> px;
    for (int y = 0; y < kRows; ++y) {
      const Color c = stripe(static_cast<size_t>(y / 50));
      for (int x = 0; x < kWidth; ++x)
        px.insert(px.end(), {static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                             static_cast<uint8_t>(c.b * 255), 255});
    }
    auto t = std::make_shared<Texture>(kWidth, kRows, std::move(px));
    t->filter = TextureFilter::Point;
    t->mipmaps = false;
    return t;
  }();
  std::shared_ptr<Texture> opaqueThenClear_ = [] {
    auto t = Texture::alphaOnly(2, 1);
    t->editPixels()[0] = 255;
    t->filter = TextureFilter::Point;
    t->mipmaps = false;
    return t;
  }();
  std::vector<std::shared_ptr<Texture>> swatches_ = [] {
    std::vector<std::shared_ptr<Texture>> list;
    for (size_t i = 0; i < 11; ++i) list.push_back(Texture::solid(2, 2, swatch(i)));
    return list;
  }();
};

class RenderWindowTest : public parking::testing::WorldFixture {
 protected:
  // Once run() asked for it, the runtime opens its window.
  void configure(engine::runtime::RuntimeOptions& options) override {
    if (!windowOptions_) return;
    options.headless = false;
    options.window = *windowOptions_;
    options.width = windowOptions_->width;
    options.height = windowOptions_->height;
  }
  void prepare(engine::runtime::Runtime&) override {
    registerRenderTestScene();
    if (quality_ >= 0) QualitySettings::setLevel(quality_);
  }
  // Opens the window, builds the scene and runs `frames` frames; the screenshot is read back.
  void run(const engine::window::WindowOptions& options, int frames, const std::function<void()>& afterLoad = {}) {
    windowOptions_ = options;
    restart();
    window = runtime().window();
    ASSERT_NE(window, nullptr) << "cannot open a window: " << runtime().windowError();
    ASSERT_TRUE(engine::scene::SceneManager::loadSceneNow("render_test"));
    engine::core::GameObject::create("overlay probe")->addComponent<OverlayProbe>();
    if (afterLoad) afterLoad();
    std::string file = ::testing::TempDir() + "render_test_" + std::to_string(::getpid()) + ".png";
    for (int i = 0; i < frames; ++i) {
      window->pollEvents();
      world().frame(1.0f / 60.0f);
      // A shown window keeps its frame until the swap; an offscreen one until the next frame.
      if (i == frames - 1 && !options.hidden) {
        ASSERT_TRUE(Renderer::current().saveScreenshot(file));
      }
      window->swap();
    }
    if (options.hidden) {
      ASSERT_TRUE(Renderer::current().saveScreenshot(file));
    }
    auto read = Texture::readFile(file);
    ASSERT_TRUE(read) << read.error();
    shot = read.value();
    if (const char* keep = std::getenv("PARKING_KEEP_SCREENSHOT")) std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(file);
  }
  // Mean colour of a small square around a pixel given from the bottom-left.
  Color around(float x, float y, int half = 3) const {
    Color sum{0, 0, 0, 0};
    int n = 0;
    for (int dy = -half; dy <= half; ++dy) {
      for (int dx = -half; dx <= half; ++dx) {
        int px = static_cast<int>(std::lround(x)) + dx;
        int py = shot->height() - 1 - static_cast<int>(std::lround(y)) - dy;
        sum = sum + shot->pixel(px, py);
        ++n;
      }
    }
    return sum * (1.0f / n);
  }
  Color at(const char* object, Vector3 offset = {}) const {
    auto* go = engine::core::GameObject::find(object);
    EXPECT_NE(go, nullptr) << object;
    if (!go) return {};
    Vector3 p = Camera::main()->worldToScreenPoint(go->transform().position() + offset);
    return around(p.x, p.y);
  }
  static void expectColor(const Color& got, const Color& want, float tolerance, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
  }

  std::optional<engine::window::WindowOptions> windowOptions_;
  int quality_ = -1;  // the quality level of the next run; the runtime's own when negative
  engine::window::Window* window = nullptr;
  std::shared_ptr<Texture> shot;
};

TEST_F(RenderWindowTest, SceneElementsStandWhereTheyShouldInTheirColours) {
  ASSERT_NO_FATAL_FAILURE(run({}, 30));
  ASSERT_EQ(shot->width(), 1280);
  ASSERT_EQ(shot->height(), 720);
  EXPECT_GT(Renderer::current().stats().drawCalls, 5);

  expectColor(around(640, 700), {0.1f, 0.15f, 0.3f}, 0.03f, "background");
  Color ground = at("Ground", {1.5f, 0, -8});
  EXPECT_NEAR(ground.r, ground.g, 0.03f) << "the ground is grey";
  EXPECT_GT(ground.r, 0.25f);
  Color lit = at("LitBox");
  EXPECT_GT(lit.r, 0.4f) << "lit box";
  EXPECT_LT(lit.g, lit.r * 0.5f) << "lit box";
  expectColor(at("LightmappedBox"), {0.5f, 0.9f, 0.5f}, 0.06f, "lightmapped box");
  expectColor(at("TransparentPane"), {0.1f, 0.525f, 0.2f}, 0.05f, "transparent pane over the background");
  Color glow = at("GlowSprite");
  EXPECT_GT(glow.r, 0.9f) << "glow";
  EXPECT_GT(glow.g, 0.85f) << "glow";
  expectColor(at("GlowSprite", {0.0f, 1.2f, 0.0f}), {0.1f, 0.15f, 0.3f}, 0.03f, "beyond the glow's edge");
  // After half a second the spinner is a quarter of the way from red to blue.
  expectColor(at("Spinner"), {0.8f, 0.2f, 0.4f}, 0.05f, "animated box");
  Color smoke = at("Smoke", {0, 0.4f, 0}), beside = at("Smoke", {1.3f, 0.4f, 0});
  EXPECT_GT(smoke.r - beside.r, 0.15f) << "orange smoke over the grey ground";
  EXPECT_LT(smoke.b, beside.b - 0.1f) << "orange smoke over the grey ground";

  expectColor(around(80, 50), {1, 0, 1}, 0.02f, "screen quad");
  expectColor(around(330, 60), {1, 1, 0}, 0.02f, "rotated quad centre");
  EXPECT_LT(around(303, 33, 1).g, 0.8f) << "the rotated quad's corner turned away";
  expectColor(around(330, 60 + 38, 1), {1, 1, 0}, 0.02f, "the rotated quad's tip reaches above its square");
  expectColor(around(450, 50), {1, 0.4f, 0.4f}, 0.02f, "additive quad");
  expectColor(around(570, 50), {0, 1, 1}, 0.02f, "clipped quad inside the clip");
  EXPECT_LT(around(670, 50).b, 0.9f) << "clipped quad outside the clip";
  // The picture is 60 pixels high on the screen: 15 for each stripe, the first at the top.
  for (size_t i = 0; i < 4; ++i)
    expectColor(around(810, 80.0f - 15.0f * (static_cast<float>(i) + 0.5f)), OverlayProbe::stripe(i), 0.02f,
                "the picture's stripe " + std::to_string(i) + " from the top");
  expectColor(around(1005, 50), {0, 0, 1}, 0.02f, "an alpha-only picture's opaque texel takes the tint");
  expectColor(around(1055, 50), {1, 1, 1}, 0.02f, "its clear texel leaves what is under it");
  for (size_t i = 0; i < 11; ++i)
    expectColor(around(35.0f + 40.0f * i, 125), OverlayProbe::swatch(i), 0.02f, "swatch " + std::to_string(i));
}

TEST_F(RenderWindowTest, WhatIsFadedOutToNothingIsNotDrawn) {
  OverlayProbe::addFaded = false;
  ASSERT_NO_FATAL_FAILURE(run({}, 3));
  const RenderStats shown = Renderer::current().stats();

  // The glow fades by its tint, as the game's glows do, and four more screen quads are invisible.
  OverlayProbe::addFaded = true;
  ASSERT_NO_FATAL_FAILURE(run({}, 3, [] {
    auto* glow = engine::core::GameObject::find("GlowSprite")->getComponent<MeshRenderer>();
    glow->material()->setColor("_TintColor", {0, 0, 0, 1});
  }));
  OverlayProbe::addFaded = false;
  const RenderStats faded = Renderer::current().stats();
  EXPECT_EQ(faded.quads2D, shown.quads2D);
  EXPECT_EQ(faded.drawCalls, shown.drawCalls - 1);
  expectColor(at("GlowSprite"), {0.1f, 0.15f, 0.3f}, 0.03f, "a glow faded to black leaves the background");
  expectColor(around(80, 50), {1, 0, 1}, 0.02f, "the screen quad under the invisible ones");
}

TEST_F(RenderWindowTest, HiddenWindowsDrawTheSameAtTheirSize) {
  engine::window::WindowOptions options;
  options.width = 640;
  options.height = 360;
  options.hidden = true;
  options.vsync = false;
  ASSERT_NO_FATAL_FAILURE(run(options, 3));
  EXPECT_EQ(engine::core::Screen::width(), 640);
  EXPECT_EQ(shot->width(), 640);
  EXPECT_EQ(shot->height(), 360);
  expectColor(at("LightmappedBox"), {0.5f, 0.9f, 0.5f}, 0.06f, "lightmapped box");
  expectColor(around(80, 50), {1, 0, 1}, 0.02f, "screen quad");
}

TEST_F(RenderWindowTest, LowQualityDrawsTheSceneAtHalfSizeAndTheScreenQuadsAtFullSize) {
  quality_ = 0;
  ASSERT_NO_FATAL_FAILURE(run({}, 30));
  ASSERT_EQ(shot->width(), 1280);
  expectColor(around(640, 700), {0.1f, 0.15f, 0.3f}, 0.03f, "background");
  expectColor(at("LightmappedBox"), {0.5f, 0.9f, 0.5f}, 0.06f, "lightmapped box");
  // Stretched to the nearest pixel, the scene comes in pairs of equal columns and rows.
  Vector3 ground = Camera::main()->worldToScreenPoint(
      engine::core::GameObject::find("Ground")->transform().position() + Vector3{1.5f, 0, -8});
  int unequalPairs = 0;
  int y = shot->height() - 1 - static_cast<int>(ground.y);
  for (int x = 200; x < 1080; x += 2) {
    Color a = shot->pixel(x, y), b = shot->pixel(x + 1, y);
    if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.004f) ++unequalPairs;
  }
  EXPECT_EQ(unequalPairs, 0);
  // The screen quads keep their own pixel edges.
  expectColor(around(901, 36, 0), Color::white(), 0.02f, "the odd quad's first column");
  expectColor(around(931, 36, 0), Color::white(), 0.02f, "the odd quad's last column");
  EXPECT_LT(around(900, 36, 0).g, 0.9f) << "left of the odd quad";
  EXPECT_LT(around(932, 36, 0).g, 0.9f) << "right of the odd quad";
  expectColor(around(80, 50), {1, 0, 1}, 0.02f, "screen quad");
}

TEST_F(RenderWindowTest, LargeScenePicturesLookTheSameWhereTheSceneIsDrawnAtHalfSize) {
  // Blue over yellow, large enough to be kept from its second level in a half-size scene.
  auto picture = [] {
    const int n = 256;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4, 255);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
        bool top = y < n / 2;
        p[0] = p[1] = top ? 0 : 255;
        p[2] = top ? 255 : 0;
      }
    }
    return std::make_shared<Texture>(n, n, std::move(px));
  }();
  for (int level : {3, 1}) {
    SCOPED_TRACE("quality " + std::to_string(level));
    quality_ = level;
    ASSERT_NO_FATAL_FAILURE(run({}, 3, [&] {
      engine::core::GameObject::find("LitBox")->getComponent<MeshRenderer>()->material()->setMainTexture(picture);
    }));
    Color top = at("LitBox", {0, 0.4f, 0}), bottom = at("LitBox", {0, -0.4f, 0});
    EXPECT_GT(top.b, top.r + 0.2f) << "the picture's top half is blue";
    EXPECT_GT(bottom.r, bottom.b + 0.2f) << "its bottom half is yellow";
    EXPECT_NEAR(bottom.r, bottom.g, 0.05f) << "yellow";
  }
}

}  // namespace
