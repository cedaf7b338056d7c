#pragma once
// Counts of the last frame drawn, for benchmarks and diagnostics.
namespace engine::render {

struct RenderStats {
  int cameras = 0;
  int visibleRenderers = 0;
  int culledRenderers = 0;
  int batches = 0;
  int drawCalls = 0;
  int triangles = 0;
  int particles = 0;
  int quads2D = 0;
};

}  // namespace engine::render
