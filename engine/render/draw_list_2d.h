#pragma once
// The 2D drawing of one frame over the 3D scene: screen elements and the immediate-mode GUI add
// textured quads in drawing order; the render backend draws them after the 3D scene. Positions
// are pixels from the bottom-left corner of the screen.
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/rect.h"

namespace engine::runtime {
class Runtime;
}

namespace engine::render {

class Texture;

enum class BlendMode2D { Alpha, Additive };

struct Quad2D {
  std::shared_ptr<Texture> texture;  // null: a plain colour
  core::Rect rect;                   // pixels, bottom-left origin
  core::Rect uv{0, 0, 1, 1};         // texture coordinates, v up from the bottom of the picture
  // Final colour = texture colour * color (already scaled: a screen texture's 0.5 grey tint
  // arrives here as white).
  core::Color color = core::Color::white();
  core::Matrix4x4 transform;         // applied to the rect's corners (pixels), e.g. a rotation
  BlendMode2D blend = BlendMode2D::Alpha;
  bool hasClip = false;
  core::Rect clip;                   // pixels, bottom-left origin
};

class DrawList2D {
 public:
  void add(Quad2D quad) { quads_.push_back(std::move(quad)); }
  const std::vector<Quad2D>& quads() const { return quads_; }
  void clear() { quads_.clear(); }

  // The runtime's list of the current frame, filled in drawScreen and onGUI, drawn and cleared
  // by the render backend.
  static DrawList2D& current();

 private:
  friend class runtime::Runtime;
  static inline DrawList2D* current_ = nullptr;

  std::vector<Quad2D> quads_;
};

}  // namespace engine::render
