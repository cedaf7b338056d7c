/*
 * Draws one camera's view of the scene: opaque batches, then transparent ones, then particles.
 * draw() collects the camera, light and fog values once and uploads the instance data of the whole
 * queue; batches then pick a shader variant, set their material and draw their share of the
 * instances. The bound variant, material and lightmap are remembered so that repeated state is
 * skipped, which holds only while nothing else changes GL state during the pass. init() must
 * succeed before the first draw().
 */
#include "engine/render/gl/scene_drawer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/lightmap_settings.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"

namespace engine::render::gl {
namespace {

// Only the varyings a variant needs are passed on: every one is interpolated for every pixel.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aUv2;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aModel0;
layout(location = 6) in vec4 aModel1;
layout(location = 7) in vec4 aModel2;
layout(location = 8) in vec4 aModel3;
layout(location = 9) in vec3 aNormal0;
layout(location = 10) in vec3 aNormal1;
layout(location = 11) in vec3 aNormal2;
layout(location = 12) in vec4 aLightmapST;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec4 uMainST;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec2 vUv;
out vec4 vColor;
#if LIGHTING == 2
out vec2 vUv2;
#endif
#if FOG
out float vDistance;
#endif
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  gl_Position = uViewProj * world;
  vUv = aUv * uMainST.xy + uMainST.zw;
  vColor = aColor;
#if LIGHTING == 1
  // Lit per vertex: the sun is directional and most surfaces are flat.
  vec3 normal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
  vColor.rgb *= uAmbient + uSunColor * max(dot(normal, -uSunDirection), 0.0);
#elif LIGHTING == 2
  vUv2 = aUv2 * aLightmapST.xy + aLightmapST.zw;
#endif
#if FOG
  vDistance = length(world.xyz - uEye);
#endif
}
)";

// A lightmap value of 0.5 leaves the colour as it is, and 1.0 doubles it. Fog fades an additive
// surface towards black instead of the fog colour, since adding the fog colour would brighten what
// lies behind. Its colour is also multiplied by alpha here, because the additive blend in
// setBlend() takes the source unscaled.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
#if LIGHTING == 2
in vec2 vUv2;
#endif
#if FOG
in float vDistance;
#endif
uniform sampler2D uMainTex;
uniform sampler2D uLightmap;
uniform vec4 uColor;
uniform vec3 uTint;
uniform float uIntensity;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec4 c = texture(uMainTex, vUv) * uColor * vColor;
  c.rgb *= uTint * uIntensity;
#if LIGHTING == 2
  c.rgb *= texture(uLightmap, vUv2).rgb * 2.0;
#endif
#if FOG
  float f = clamp((vDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
#if ADDITIVE
  c.rgb *= 1.0 - f;
#else
  c.rgb = mix(c.rgb, uFogColor, f);
#endif
#endif
#if ADDITIVE
  c.rgb *= c.a;
#endif
  fragColor = c;
}
)";

// 29 floats, or 116 bytes, an instance; writeInstance() and pointInstanceAttributes() must both
// keep to this order.
constexpr GLuint kInstanceFloats = 16 + 9 + 4;
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

// GLSL wants #version ahead of the code, so it is put in here and the shader texts carry none. The
// flags are written as numbers because the shaders test them with #if.
std::string header(int lighting, bool additive, bool fog) {
  return "#version 330 core\n#define LIGHTING " + std::to_string(lighting) + "\n#define ADDITIVE " +
         (additive ? "1" : "0") + "\n#define FOG " + (fog ? "1" : "0") + "\n";
}

// Model matrix, the inverse transpose of its 3x3 part (for normals), lightmap scale and offset.
void writeInstance(float* out, const DrawInstance& inst) {
  const core::Matrix4x4& m = inst.model;
  // The sixteen floats go out in storage order, and the vertex shader takes each group of four as
  // one column.
  std::copy(&m.m[0][0], &m.m[0][0] + 16, out);
  core::Matrix4x4 inv = m.inverseAffine();
  for (int c = 0; c < 3; ++c) {
    // Swapping row and column gives the transpose. Under a scale of 2 along x, a normal's x is
    // halved, which keeps it at right angles to the surface; the shader restores its length.
    for (int r = 0; r < 3; ++r) out[16 + c * 3 + r] = inv.at(c, r);
  }
  out[25] = inst.lightmapScaleOffset.x;
  out[26] = inst.lightmapScaleOffset.y;
  out[27] = inst.lightmapScaleOffset.z;
  out[28] = inst.lightmapScaleOffset.w;
}

// The first instance is built into the pointers, as OpenGL 3.3 has no draw call that takes a base
// instance. Instance 3 starts at byte 348, and its lightmap values at 348 + 100 = 448. The mesh's
// vertex array and the instance buffer must be bound beforehand. The divisor of 1 advances the
// data once an instance, not once a vertex.
void pointInstanceAttributes(size_t firstInstance) {
  auto at = [&](size_t floats) {
    return reinterpret_cast<const void*>(firstInstance * kInstanceStride + floats * sizeof(float));
  };
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(5 + i);
    glVertexAttribPointer(5 + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(i * 4));
    glVertexAttribDivisor(5 + i, 1);
  }
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(9 + i);
    glVertexAttribPointer(9 + i, 3, GL_FLOAT, GL_FALSE, kInstanceStride, at(16 + i * 3));
    glVertexAttribDivisor(9 + i, 1);
  }
  glEnableVertexAttribArray(12);
  glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(25));
  glVertexAttribDivisor(12, 1);
}

// A see-through material that adds nothing to the frame: an alpha-blended one at alpha 0, or an
// additive one faded to black (glows fade by their tint). A software renderer would shade and
// blend every pixel it covers all the same.
bool addsNothing(const Material& m) {
  // Half of one 8-bit colour step, about 0.00196: anything weaker rounds to no change in the
  // frame.
  constexpr float kBelowOneStep = 0.5f / 255.0f;
  core::Color c = m.color();
  if (m.shader() == ShaderKind::AdditiveGlow) {
    core::Color tint = m.getColor("_TintColor");
    // The brightest channels are multiplied, so the product is never below what a single channel
    // would give. Colour 1, alpha 0.5, tint 0.01 and intensity 0.2 make 0.001, which is skipped.
    float strength = std::max({c.r, c.g, c.b}) * c.a * std::max({tint.r, tint.g, tint.b}) * m.getFloat("_Intensity");
    return strength < kBelowOneStep;
  }
  // An opaque material is kept whatever its alpha, since it still covers what is behind it.
  return m.transparent() && c.a < kBelowOneStep;
}

std::shared_ptr<Texture> softPuff() {
  const int n = 32;
  std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4, 255);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
      // Alpha falls with the square of the distance left to the rim: texel 15, 15 next to the
      // centre gets 232, and the corners lie past the rim and clamp to 0. The colour stays white
      // so that the particle's own colour shows.
      float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      px[(static_cast<size_t>(y) * n + x) * 4 + 3] = static_cast<uint8_t>(a * a * 255.0f);
    }
  }
  auto t = std::make_shared<Texture>(n, n, std::move(px));
  t->wrap = TextureWrap::Clamp;
  return t;
}

// Camera-facing quads, one per particle, in world space.
void appendBillboards(const Camera& camera, const ParticleSystem& system, std::vector<Vertex>& out) {
  const core::Transform& ct = camera.transform();
  // The axes are halved because the corners run from -1 to 1, so a quad is p.size wide and high.
  core::Vector3 right = ct.right() * 0.5f, up = ct.up() * 0.5f, facing = -ct.forward();
  const core::Matrix4x4& local = system.transform().localToWorldMatrix();
  const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (const Particle& p : system.particles()) {
    // For local particles the system's transform moves the centre alone; its scale does not change
    // the quad's size.
    core::Vector3 c = system.simulateInWorldSpace ? p.position : local.multiplyPoint3x4(p.position);
    const float channels[4] = {p.color.r, p.color.g, p.color.b, p.color.a};
    uint8_t rgba[4];
    for (int i = 0; i < 4; ++i) rgba[i] = static_cast<uint8_t>(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    for (const auto& k : corners) {
      core::Vector3 pos = c + (right * k[0] + up * k[1]) * p.size;
      out.push_back(Vertex{{pos.x, pos.y, pos.z}, {facing.x, facing.y, facing.z}, {(k[0] + 1) * 0.5f, (k[1] + 1) * 0.5f},
                           {0, 0}, {rgba[0], rgba[1], rgba[2], rgba[3]}});
    }
  }
}

}  // namespace

// Values that stay the same through one draw(), kept here so that a variant can be given them when
// it is first bound in the pass.
struct SceneDrawer::FrameUniforms {
  core::Matrix4x4 viewProj;
  core::Vector3 eye, sunDirection, sunColor, ambient, fogColor;
  float fogStart = 0.0f, fogEnd = 1.0f;
  bool fog = false;
};

SceneDrawer::SceneDrawer(GpuCache& cache) : cache_(cache), frame_(std::make_unique<FrameUniforms>()) {}

SceneDrawer::~SceneDrawer() {
  forgetLastFlush();
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (particleVertices_) glDeleteBuffers(1, &particleVertices_);
  if (particleIndices_) glDeleteBuffers(1, &particleIndices_);
}

bool SceneDrawer::init(std::string* error) {
  // The variant used by every plain lit object must build; the others are made on first use.
  if (!variant(kSun, false, false)) {
    if (error) *error = "the scene shader does not build";
    return false;
  }
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVertices_);
  glGenBuffers(1, &particleIndices_);
  // Stands in for particle systems that have no material of their own.
  defaultParticleMaterial_ = std::make_shared<Material>(ShaderKind::Transparent);
  defaultParticleMaterial_->setMainTexture(softPuff());
  defaultParticleMaterial_->setName("Default-Particle");
  return true;
}

SceneDrawer::Variant* SceneDrawer::variant(int lighting, bool additive, bool fog) {
  // Each combination has its own slot: lighting 2 with fog and no additive gives 2 * 4 + 0 + 1 =
  // 9.
  Variant& v = variants_[static_cast<size_t>(lighting * 4 + (additive ? 2 : 0) + (fog ? 1 : 0))];
  if (v.program) return &v;
  auto program = std::make_unique<ShaderProgram>();
  std::string head = header(lighting, additive, fog);
  std::string log;
  // The slot stays empty on failure, so the next request tries to build again and callers must be
  // ready for null.
  if (!program->build(head + kVertexShader, head + kFragmentShader, &log)) return nullptr;
  v.program = std::move(program);
  ShaderProgram& p = *v.program;
  v.viewProj = p.uniform("uViewProj");
  v.eye = p.uniform("uEye");
  v.sunDirection = p.uniform("uSunDirection");
  v.sunColor = p.uniform("uSunColor");
  v.ambient = p.uniform("uAmbient");
  v.fogColor = p.uniform("uFogColor");
  v.fogRange = p.uniform("uFogRange");
  v.color = p.uniform("uColor");
  v.tint = p.uniform("uTint");
  v.intensity = p.uniform("uIntensity");
  v.mainST = p.uniform("uMainST");
  v.mainTex = p.uniform("uMainTex");
  v.lightmap = p.uniform("uLightmap");
  p.use();
  // A program keeps its sampler units, so setting them once is enough. They must match the units
  // setMaterial() binds to.
  glUniform1i(v.mainTex, 0);
  glUniform1i(v.lightmap, 1);
  return &v;
}

void SceneDrawer::setFrameUniforms(Variant& v) {
  const FrameUniforms& f = *frame_;
  glUniformMatrix4fv(v.viewProj, 1, GL_FALSE, &f.viewProj.m[0][0]);
  glUniform3f(v.eye, f.eye.x, f.eye.y, f.eye.z);
  glUniform3f(v.sunDirection, f.sunDirection.x, f.sunDirection.y, f.sunDirection.z);
  glUniform3f(v.sunColor, f.sunColor.x, f.sunColor.y, f.sunColor.z);
  glUniform3f(v.ambient, f.ambient.x, f.ambient.y, f.ambient.z);
  glUniform3f(v.fogColor, f.fogColor.x, f.fogColor.y, f.fogColor.z);
  glUniform2f(v.fogRange, f.fogStart, f.fogEnd);
  // Uniforms stay with their program when another is used, so one upload a pass is enough. The
  // variant's program must be in use here, which bindFor() sees to.
  v.frameSet = pass_;
}

SceneDrawer::Variant* SceneDrawer::bindFor(const Material& material, int lightmapIndex) {
  int lighting = kUnlit;
  // Only LitTextured takes light; it uses the lightmap if the index has one and the sun otherwise.
  // The other shader kinds are drawn unlit.
  if (material.shader() == ShaderKind::LitTextured) lighting = LightmapSettings::colorAt(lightmapIndex) ? kLightmap : kSun;
  Variant* v = variant(lighting, material.shader() == ShaderKind::AdditiveGlow, frame_->fog);
  if (!v) return nullptr;
  if (v != bound_) {
    v->program->use();
    bound_ = v;
    // Material values live in the program too, so the same material must be set again after a
    // switch.
    boundMaterial_ = nullptr;
  }
  if (v->frameSet != pass_) setFrameUniforms(*v);
  return v;
}

void SceneDrawer::setMaterial(Variant& v, const Material& m, int lightmapIndex) {
  // The version catches a material edited since it was bound, which the address alone would miss.
  if (boundMaterial_ == &m && boundMaterialVersion_ == m.version() && boundLightmap_ == lightmapIndex) return;
  core::Color c = m.color(), tint = m.getColor("_TintColor");
  glUniform4f(v.color, c.r, c.g, c.b, c.a);
  glUniform3f(v.tint, tint.r, tint.g, tint.b);
  glUniform1f(v.intensity, m.getFloat("_Intensity"));
  core::Vector2 scale = m.mainTextureScale(), offset = m.mainTextureOffset();
  glUniform4f(v.mainST, scale.x, scale.y, offset.x, offset.y);
  // cache_.texture() may upload, and that binds to the active unit, so the unit is chosen before
  // each lookup. The lightmap goes first so that unit 0 is left active.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, cache_.texture(LightmapSettings::colorAt(lightmapIndex)));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cache_.texture(m.mainTexture(), GpuCache::Use::Scene));
  setBlend(m);
  boundMaterial_ = &m;
  boundMaterialVersion_ = m.version();
  boundLightmap_ = lightmapIndex;
}

void SceneDrawer::setBlend(const Material& m) {
  if (m.doubleSided()) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
  // See-through surfaces are still tested against depth but do not write it, so they cannot hide
  // other see-through surfaces drawn later.
  if (!m.transparent()) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return;
  }
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  if (m.shader() == ShaderKind::AdditiveGlow) {
    // The fragment shader has already multiplied by alpha, hence GL_ONE for the source. The
    // frame's alpha is kept.
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void SceneDrawer::uploadInstances(const RenderQueue& queue) {
  const auto& instances = queue.instances();
  std::vector<float> data(instances.size() * kInstanceFloats);
  for (size_t i = 0; i < instances.size(); ++i) writeInstance(&data[i * kInstanceFloats], instances[i]);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  size_t bytes = data.size() * sizeof(float);
  if (bytes > instanceCapacity_) {
    // Doubling keeps slow growth from changing the store's size in every pass.
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
  }
  // A fresh store each pass, so the driver need not wait for the previous draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

void SceneDrawer::drawBatch(const DrawBatch& batch, RenderStats& stats) {
  // The lookup may upload the mesh and leave vertex array 0 bound, so it has to come before the
  // mesh's array is bound below.
  const GpuMesh* mesh = cache_.mesh(batch.mesh);
  if (!mesh || batch.submesh >= mesh->submeshes.size() || mesh->submeshes[batch.submesh].count == 0) return;
  if (addsNothing(*batch.material)) return;
  Variant* v = bindFor(*batch.material, batch.lightmapIndex);
  if (!v) return;
  setMaterial(*v, *batch.material, batch.lightmapIndex);
  glBindVertexArray(mesh->vao);
  // glVertexAttribPointer records the buffer bound at that moment. Meshes drawn in several batches
  // share one vertex array, so the instance pointers are set anew for each batch.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  pointInstanceAttributes(batch.firstInstance);
  const GpuMesh::Range& r = mesh->submeshes[batch.submesh];
  glDrawElementsInstanced(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                          reinterpret_cast<const void*>(static_cast<size_t>(r.first) * sizeof(uint32_t)),
                          static_cast<GLsizei>(batch.instanceCount));
  ++stats.drawCalls;
  ++stats.batches;
  // A range of 36 indices drawn 10 times counts 36 / 3 * 10 = 120 triangles.
  stats.triangles += r.count / 3 * static_cast<int>(batch.instanceCount);
}

void SceneDrawer::flushEveryFewTriangles(const RenderStats& stats) {
  if (flushTriangles_ <= 0 || stats.triangles - trianglesAtFlush_ < flushTriangles_) return;
  // While the last part handed over is still being drawn, the threads have work: this part
  // grows instead. Every part in flight holds a scene of the driver's, about a megabyte each.
  if (lastFlush_) {
    // A timeout of 0 only asks for the fence's state and never waits. The triangle mark stays put
    // on this return, so the question is asked again after the next batch.
    if (glClientWaitSync(lastFlush_, 0, 0) == GL_TIMEOUT_EXPIRED) return;
    glDeleteSync(lastFlush_);
  }
  // The fence flushes as it is set.
  lastFlush_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  trianglesAtFlush_ = stats.triangles;
}

// GL allows a fence to be deleted before it is reached. Clearing the handle keeps the next pass
// from asking about this one's work.
void SceneDrawer::forgetLastFlush() {
  if (lastFlush_) glDeleteSync(lastFlush_);
  lastFlush_ = nullptr;
}

void SceneDrawer::setIdentityInstance() {
  // With its array disabled, an attribute takes one constant value for all vertices. The
  // billboards are already in world space, so they get identity matrices and an unchanged lightmap
  // uv. Disabling acts on the bound vertex array, which must be particleVao_.
  for (GLuint i = 5; i <= 12; ++i) glDisableVertexAttribArray(i);
  glVertexAttrib4f(5, 1, 0, 0, 0);
  glVertexAttrib4f(6, 0, 1, 0, 0);
  glVertexAttrib4f(7, 0, 0, 1, 0);
  glVertexAttrib4f(8, 0, 0, 0, 1);
  glVertexAttrib3f(9, 1, 0, 0);
  glVertexAttrib3f(10, 0, 1, 0);
  glVertexAttrib3f(11, 0, 0, 1);
  glVertexAttrib4f(12, 1, 1, 0, 0);
}

void SceneDrawer::drawParticles(const Camera& camera, const ParticleSystem& system, RenderStats& stats) {
  const auto& particles = system.particles();
  const Material& material = system.material ? *system.material : *defaultParticleMaterial_;
  Variant* v = bindFor(material, -1);
  if (!v || particles.empty()) return;
  setMaterial(*v, material, -1);
  particleScratch_.clear();
  appendBillboards(camera, system, particleScratch_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleScratch_.size() * sizeof(Vertex)),
               particleScratch_.data(), GL_STREAM_DRAW);
  GpuCache::describeVertexLayout();
  setIdentityInstance();
  // As the pattern is the same for every quad, the indices are rewritten only when more particles
  // arrive than ever before: from capacity 64, 65 particles give 128.
  if (particles.size() > particleQuadCapacity_) {
    particleQuadCapacity_ = std::max(particles.size(), particleQuadCapacity_ * 2);
    std::vector<uint32_t> idx;
    for (uint32_t q = 0; q < particleQuadCapacity_; ++q) idx.insert(idx.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIndices_);
  // Comes after setMaterial(), which may have switched culling on for a material that is not
  // double-sided.
  glDisable(GL_CULL_FACE);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(particles.size() * 6), GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  stats.particles += static_cast<int>(particles.size());
  stats.triangles += static_cast<int>(particles.size() * 2);
}

void SceneDrawer::draw(const Camera& camera, const RenderQueue& queue, RenderStats& stats) {
  // A new pass number makes the frame values in every variant out of date, so each is given the
  // new ones at its first use.
  ++pass_;
  // Other drawers may have changed the program and textures since the last pass, so nothing is
  // assumed to be bound.
  bound_ = nullptr;
  boundMaterial_ = nullptr;
  FrameUniforms& f = *frame_;
  f.viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  f.eye = camera.transform().position();
  const Light* sun = Light::sun();
  // Without a sun its colour is black, so the direction has no effect and lit surfaces show the
  // ambient light alone.
  f.sunDirection = sun ? sun->direction() : core::Vector3::down();
  core::Color sc = sun ? sun->color * sun->intensity : core::Color::black();
  f.sunColor = {sc.r, sc.g, sc.b};
  f.ambient = {RenderSettings::ambientLight.r, RenderSettings::ambientLight.g, RenderSettings::ambientLight.b};
  f.fog = RenderSettings::fog;
  f.fogColor = {RenderSettings::fogColor.r, RenderSettings::fogColor.g, RenderSettings::fogColor.b};
  f.fogStart = RenderSettings::fogStartDistance;
  f.fogEnd = RenderSettings::fogEndDistance;

  uploadInstances(queue);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // Counting starts from the triangles already in `stats`, so those of earlier passes do not bring
  // on a flush.
  trianglesAtFlush_ = stats.triangles;
  // Opaque batches fill the depth buffer first, so that see-through ones behind them are hidden.
  for (const auto* batches : {&queue.opaque(), &queue.transparent()}) {
    for (const DrawBatch& b : *batches) {
      drawBatch(b, stats);
      flushEveryFewTriangles(stats);
    }
  }
  forgetLastFlush();
  for (const ParticleSystem* p : queue.particles()) drawParticles(camera, *p, stats);
  glBindVertexArray(0);
  // glClear obeys the depth mask, so leaving it off after see-through drawing would stop the next
  // depth clear.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  stats.visibleRenderers += queue.visibleRenderers();
  stats.culledRenderers += queue.culledRenderers();
}

}  // namespace engine::render::gl
