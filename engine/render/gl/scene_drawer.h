#pragma once
// Draws what one camera sees: the render queue's opaque and transparent batches (instanced, one
// call per batch) and the particle emitters as camera-facing quads. Internal to engine_render's
// OpenGL backend.
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/gpu_cache.h"
#include "engine/render/gl/shader_program.h"
#include "engine/render/render_stats.h"

namespace engine::render {
class Camera;
class Material;
class ParticleSystem;
class RenderQueue;
struct DrawBatch;
}  // namespace engine::render

namespace engine::render::gl {

class SceneDrawer {
 public:
  explicit SceneDrawer(GpuCache& cache);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // False with the reason when the shaders do not build.
  bool init(std::string* error);
  void draw(const Camera& camera, const RenderQueue& queue, RenderStats& stats);
  // Hands the drawn part of the scene to the driver after about this many triangles, unless the
  // part handed over before is still being drawn (0: never before the frame's end). A software
  // rasteriser draws pixels only once work is flushed: its threads then fill in the first part
  // of the scene while this thread prepares the rest.
  void setFlushTriangles(int triangles) { flushTriangles_ = triangles; }

 private:
  enum Lighting { kUnlit = 0, kSun = 1, kLightmap = 2 };
  struct Variant {
    std::unique_ptr<ShaderProgram> program;
    GLint viewProj = -1, eye = -1, sunDirection = -1, sunColor = -1, ambient = -1, fogColor = -1, fogRange = -1;
    GLint color = -1, tint = -1, intensity = -1, mainST = -1, mainTex = -1, lightmap = -1;
    uint64_t frameSet = 0;  // the camera pass its per-frame uniforms were set for
  };
  struct FrameUniforms;

  Variant* variant(int lighting, bool additive, bool fog);
  Variant* bindFor(const Material& material, int lightmapIndex);
  void setFrameUniforms(Variant& v);
  void setMaterial(Variant& v, const Material& material, int lightmapIndex);
  void setBlend(const Material& material);
  void uploadInstances(const RenderQueue& queue);
  void drawBatch(const DrawBatch& batch, RenderStats& stats);
  void flushEveryFewTriangles(const RenderStats& stats);
  void forgetLastFlush();
  void drawParticles(const Camera& camera, const ParticleSystem& system, RenderStats& stats);
  void setIdentityInstance();

  GpuCache& cache_;
  std::array<Variant, 12> variants_;
  std::unique_ptr<FrameUniforms> frame_;
  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint particleVao_ = 0, particleVertices_ = 0, particleIndices_ = 0;
  size_t particleQuadCapacity_ = 0;
  std::vector<Vertex> particleScratch_;
  std::shared_ptr<Material> defaultParticleMaterial_;
  uint64_t pass_ = 0;
  Variant* bound_ = nullptr;
  const Material* boundMaterial_ = nullptr;
  uint64_t boundMaterialVersion_ = 0;
  int boundLightmap_ = -2;
  int flushTriangles_ = 0;
  int trianglesAtFlush_ = 0;
  GLsync lastFlush_ = nullptr;
};

}  // namespace engine::render::gl
