#pragma once
// Draws the frame's 2D list over the 3D scene, in the list's order: runs of quads that share
// texture, blend mode and clip rectangle go out in one call. A quad faded out to nothing (its
// alpha rounds to 0) is left out: a software renderer would still shade and blend all its pixels.
// Internal to engine_render's OpenGL backend.
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/render/gl/gpu_cache.h"
#include "engine/render/gl/shader_program.h"
#include "engine/render/render_stats.h"

namespace engine::render {
class DrawList2D;
struct Quad2D;
}

namespace engine::render::gl {

class OverlayDrawer {
 public:
  explicit OverlayDrawer(GpuCache& cache) : cache_(cache) {}
  ~OverlayDrawer();
  OverlayDrawer(const OverlayDrawer&) = delete;
  OverlayDrawer& operator=(const OverlayDrawer&) = delete;

  bool init(std::string* error);
  // Into a frame of this size, with the list's origin `originY` rows above the frame's bottom.
  void draw(const DrawList2D& list, int width, int height, int originY, RenderStats& stats);

 private:
  struct Vertex2D {
    float position[2];
    float uv[2];
    uint8_t color[4];
  };
  struct Run {
    size_t first = 0, count = 0;
    GLuint texture = 0;
  };

  void collectVisible(const DrawList2D& list);
  void buildVertices();
  std::vector<Run> runs();

  GpuCache& cache_;
  ShaderProgram program_;
  GLint screen_ = -1, origin_ = -1;
  GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
  size_t quadCapacity_ = 0;
  std::vector<Vertex2D> scratch_;
  std::vector<const Quad2D*> visible_;
};

}  // namespace engine::render::gl
