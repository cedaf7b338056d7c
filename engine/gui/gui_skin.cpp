/*
 * Builds the default skin, painting its rounded backgrounds pixel by pixel. makeSkin runs once, on
 * the first request, and copies of the skin share its textures.
 */
#include "engine/gui/gui_skin.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::gui {
namespace {

constexpr int kSide = 32;
constexpr float kRadius = 8.0f;

// Clamps to 0..1 and rounds to the nearest step, so 0.5 becomes 128.
uint8_t byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Coverage of a pixel by a rounded square filling the picture, smoothed over one pixel.
float roundedCoverage(int x, int y) {
  // The pixel's centre is clamped to the inner square, which gives the nearest point at radius
  // distance from the sides. Pixel (0, 0) is about 10.6 from (8, 8), so its coverage is 0; pixel
  // (16, 0) is 7.5 away and fully covered.
  float cx = std::clamp(static_cast<float>(x) + 0.5f, kRadius, kSide - kRadius);
  float cy = std::clamp(static_cast<float>(y) + 0.5f, kRadius, kSide - kRadius);
  float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
  return std::clamp(kRadius - d + 0.5f, 0.0f, 1.0f);
}

// A rounded box of `fill` with a one-pixel rim of `rim`.
std::shared_ptr<render::Texture> roundedBox(core::Color fill, core::Color rim) {
  std::vector<uint8_t> px(static_cast<size_t>(kSide) * kSide * 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      float outer = roundedCoverage(x, y);
      // A pixel belongs to the rim when it lies on the picture's border or a direct neighbour is
      // not fully covered, so the rim follows the curve.
      bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1 || roundedCoverage(x - 1, y) < 1.0f ||
                  roundedCoverage(x + 1, y) < 1.0f || roundedCoverage(x, y - 1) < 1.0f || roundedCoverage(x, y + 1) < 1.0f;
      core::Color c = edge ? rim : fill;
      size_t i = (static_cast<size_t>(y) * kSide + x) * 4;
      px[i] = byte(c.r);
      px[i + 1] = byte(c.g);
      px[i + 2] = byte(c.b);
      // Coverage goes into alpha only; the colour stays unscaled.
      px[i + 3] = byte(c.a * outer);
    }
  }
  auto t = std::make_shared<render::Texture>(kSide, kSide, std::move(px));
  t->filter = render::TextureFilter::Bilinear;
  // Clamping keeps bilinear filtering from blending in the opposite side at the edges.
  t->wrap = render::TextureWrap::Clamp;
  t->mipmaps = false;
  return t;
}

GuiSkin makeSkin() {
  GuiSkin skin;
  auto boxTexture = roundedBox({0.08f, 0.08f, 0.09f, 0.82f}, {0.45f, 0.45f, 0.5f, 0.9f});
  skin.box.normal.background = skin.box.hover.background = skin.box.active.background = boxTexture;
  // The border equals the corner radius, so the whole curve lies in the unstretched corner slices.
  skin.box.border = kRadius;
  skin.box.padding = {8, 8, 6, 6};
  skin.box.alignment = TextAnchor::UpperCenter;

  skin.button.normal.background = roundedBox({0.16f, 0.17f, 0.19f, 0.92f}, {0.55f, 0.56f, 0.6f, 1.0f});
  skin.button.hover.background = roundedBox({0.24f, 0.26f, 0.3f, 0.95f}, {0.8f, 0.8f, 0.85f, 1.0f});
  skin.button.active.background = roundedBox({0.07f, 0.07f, 0.08f, 0.95f}, {0.95f, 0.95f, 1.0f, 1.0f});
  skin.button.active.textColor = {0.9f, 0.95f, 1.0f, 1.0f};
  skin.button.border = kRadius;
  skin.button.padding = {10, 10, 6, 6};
  skin.button.alignment = TextAnchor::MiddleCenter;

  skin.label.wordWrap = true;
  skin.label.padding = {2, 2, 2, 2};
  return skin;
}

}  // namespace

const GuiSkin& GuiSkin::defaultSkin() {
  static const GuiSkin skin = makeSkin();
  return skin;
}

}  // namespace engine::gui
