/*
 * Builds a small 3D scene entirely in code, down to its textures and animation clip. buildScene()
 * sets up the camera, light and ground, then the lit, transparent and animated objects, and last
 * runs the functions collected in extraContent(). That list lives as long as the program and is
 * run through again on each build, so its functions have to create their objects anew and must not
 * hold references to things that die sooner. Ambient light and lightmaps are static settings and
 * not objects of the scene.
 */
#include "app/demos/render_test_scene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/lightmap_settings.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"

namespace parking::app::demos {

using namespace engine;
using namespace engine::render;
namespace {

using core::Color;
using core::GameObject;
using core::Vector3;

// A static inside the function is created on first use, so content can be added at any point of
// the program's start.
std::vector<std::function<void()>>& extraContent() {
  static std::vector<std::function<void()>> list;
  return list;
}

GameObject* meshObject(const char* name, std::shared_ptr<core::Mesh> mesh, std::shared_ptr<Material> material,
                       const Vector3& position) {
  GameObject* go = GameObject::create(name);
  go->transform().setPosition(position);
  go->addComponent<MeshFilter>()->mesh = std::move(mesh);
  go->addComponent<MeshRenderer>()->materials = {std::move(material)};
  return go;
}

// Red with thin white lines: textured, yet red wherever it is sampled coarsely.
std::shared_ptr<Texture> gridTexture() {
  const int n = 64;
  // Filled with 255, so the alpha is already opaque and the loop writes only the three colours.
  std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4, 255);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Lines fall on rows and columns 0, 16, 32 and 48, about 12 percent of the pixels. The
      // average colour is therefore near (224, 57, 57), still clearly red.
      bool line = x % 16 == 0 || y % 16 == 0;
      uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
      p[0] = line ? 255 : 220;
      p[1] = p[2] = line ? 255 : 30;
    }
  }
  return std::make_shared<Texture>(n, n, std::move(px));
}

// White in the middle, fading out towards the edge.
std::shared_ptr<Texture> radialTexture() {
  const int n = 64;
  std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4, 255);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Maps pixel centres to the range -1 to 1: x = 0 gives about -0.98 and x = 63 about 0.98.
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      // The factor 1.6 with the cap at 1 keeps the middle fully opaque up to a distance of 0.375.
      // At 0.75 the alpha is 0.25 * 1.6 = 0.4, and from 1 outwards, as in the corners, it is 0.
      px[(static_cast<size_t>(y) * n + x) * 4 + 3] = static_cast<uint8_t>(std::min(1.0f, a * 1.6f) * 255);
    }
  }
  auto t = std::make_shared<Texture>(n, n, std::move(px));
  // Clamping keeps samples at the border from reaching round to the opposite edge.
  t->wrap = TextureWrap::Clamp;
  return t;
}

void addStage() {
  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({0.0f, 2.2f, -9.0f});
  // Has to follow setPosition(), because the direction is worked out from where the camera stands.
  // Here it looks down by a little over one degree.
  cam->transform().lookAt(Vector3{0.0f, 2.0f, 0.0f});
  Camera* camera = cam->addComponent<Camera>();
  camera->fieldOfView = 50.0f;
  camera->backgroundColor = {0.1f, 0.15f, 0.3f, 1.0f};
  camera->clearFlags = CameraClearFlags::SolidColor;

  GameObject* sun = GameObject::create("Sun");
  sun->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
  sun->addComponent<Light>()->color = Color::white();
  RenderSettings::ambientLight = {0.3f, 0.3f, 0.3f, 1.0f};

  auto ground = std::make_shared<Material>(ShaderKind::LitTextured);
  ground->setColor({0.55f, 0.55f, 0.55f, 1.0f});
  meshObject("Ground", MeshBuilder::plane(400.0f, 400.0f, 4, 4), ground, {0.0f, 0.0f, 150.0f});
}

void addLitObjects() {
  auto lit = std::make_shared<Material>(ShaderKind::LitTextured);
  lit->setMainTexture(gridTexture());
  GameObject* box = meshObject("LitBox", MeshBuilder::box({1.5f, 1.5f, 1.5f}), lit, {-2.5f, 1.0f, 0.0f});
  box->transform().setEulerAngles({0.0f, 30.0f, 0.0f});

  // Baked light: a lightmap texel of (0.25, 0.45, 0.25) shows white as (0.5, 0.9, 0.5).
  LightmapSettings::setLightmaps({LightmapData{Texture::solid(4, 4, {0.25f, 0.45f, 0.25f, 1.0f}), nullptr, nullptr}});
  auto baked = std::make_shared<Material>(ShaderKind::LitTextured);
  GameObject* bakedBox = meshObject("LightmappedBox", MeshBuilder::box({1.2f, 1.2f, 1.2f}), baked, {-2.5f, 3.2f, 0.0f});
  // Index 0 is the single entry of the list set above, so the two have to change together.
  bakedBox->getComponent<MeshRenderer>()->lightmapIndex = 0;
}

void addTransparentObjects() {
  auto pane = std::make_shared<Material>(ShaderKind::Transparent);
  pane->setColor({0.1f, 0.9f, 0.1f, 0.5f});
  meshObject("TransparentPane", MeshBuilder::quad(1.6f, 1.2f), pane, {0.0f, 3.4f, 0.0f});

  auto glow = std::make_shared<Material>(ShaderKind::AdditiveGlow);
  glow->setMainTexture(radialTexture());
  glow->setColor("_TintColor", {1.0f, 0.9f, 0.3f, 0.0f});
  meshObject("GlowSprite", MeshBuilder::quad(1.6f, 1.6f), glow, {2.5f, 3.4f, 0.0f});

  GameObject* smoke = GameObject::create("Smoke");
  smoke->transform().setPosition({0.0f, 0.3f, 0.0f});
  // Turns the emitter's forward axis upwards, so that the smoke rises.
  smoke->transform().setEulerAngles({-90.0f, 0.0f, 0.0f});
  auto* ps = smoke->addComponent<ParticleSystem>();
  // At 40 particles a second, each living 1.5 seconds, about 60 exist at a time once the smoke has
  // built up.
  ps->emissionRate = 40.0f;
  ps->startSpeed = 1.2f;
  ps->startLifetime = 1.5f;
  ps->startSize = 0.5f;
  ps->endSize = 2.0f;
  ps->startColor = {1.0f, 0.55f, 0.15f, 0.7f};
  // The alpha ends at 0, so a particle fades out before its lifetime removes it.
  ps->endColor = {1.0f, 1.0f, 1.0f, 0.0f};
  ps->shapeAngle = 15.0f;
}

// A box that bobs, turns and changes colour from red to blue and back every 4 seconds.
void addAnimatedObject() {
  auto unlit = std::make_shared<Material>(ShaderKind::UnlitTextured);
  GameObject* spinner = meshObject("Spinner", MeshBuilder::box({1.0f, 1.0f, 1.0f}), unlit, {2.5f, 1.0f, 0.0f});
  auto clip = std::make_shared<AnimationClip>("render_test_spin");
  clip->wrapMode = WrapMode::Loop;
  // The keys hold whole local positions, not offsets, so the first one repeats the place given to
  // meshObject(). To move the spinner, change all three keys as well. The fourth number is unused
  // by a track of 3 components.
  clip->addTrack({"", "Transform", "localPosition", 3, false,
                  {{0.0f, {2.5f, 1.0f, 0.0f, 0.0f}}, {2.0f, {2.5f, 1.4f, 0.0f, 0.0f}}, {4.0f, {2.5f, 1.0f, 0.0f, 0.0f}}}});
  // Ends at 360 degrees, which looks the same as 0, so the loop has no visible jump. All three
  // tracks end at 4 seconds and so stay in step.
  clip->addTrack({"", "Transform", "localEulerAngles", 3, false,
                  {{0.0f, {0.0f, 0.0f, 0.0f, 0.0f}}, {4.0f, {0.0f, 360.0f, 0.0f, 0.0f}}}});
  clip->addTrack({"", "MeshRenderer", "material._Color", 4, false,
                  {{0.0f, {1.0f, 0.2f, 0.2f, 1.0f}}, {2.0f, {0.2f, 0.2f, 1.0f, 1.0f}}, {4.0f, {1.0f, 0.2f, 0.2f, 1.0f}}}});
  auto* anim = spinner->addComponent<Animation>();
  anim->clip = clip;
  anim->play();
}

void buildScene() {
  addStage();
  addLitObjects();
  addTransparentObjects();
  addAnimatedObject();
  // A function run here must not call addRenderTestContent(), since growing the list would
  // invalidate this loop.
  for (const auto& build : extraContent()) build();
}

}  // namespace

// Appends without looking for duplicates: a function added twice runs twice in each build and
// doubles its objects.
void addRenderTestContent(std::function<void()> build) { extraContent().push_back(std::move(build)); }

void registerRenderTestScene() { scene::SceneManager::registerBuilder("render_test", buildScene); }

}  // namespace parking::app::demos
