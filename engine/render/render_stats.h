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
  // Wall time of each part of the frame in ms, measured only while phase timing is on (it waits
  // for the GPU after each part, so the parts no longer overlap): the clears, the 3D scene, its
  // stretch to the frame's size (0 at full render scale) and the 2D list.
  float clearMs = 0.0f, sceneMs = 0.0f, upscaleMs = 0.0f, overlayMs = 0.0f;
};

}  // namespace engine::render
