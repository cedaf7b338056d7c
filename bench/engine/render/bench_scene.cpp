/*
 * Fills the current world with a fixed mix of objects for the render benchmarks. The stage comes
 * first, then the solid objects, then the effects, nearly all put in place by one helper that
 * joins a mesh and a material to a new object. Objects and effects draw their positions from one
 * generator with a fixed seed, so adding or removing a random call in the first moves everything
 * placed after it. Sharing mesh and material pointers, or not, decides what can be drawn together.
 * The screen quads are not stored but added anew at each GUI call.
 */
#include "bench/engine/render/bench_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/light.h"
#include "engine/render/lightmap_settings.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/render/texture.h"

namespace parking::bench {
namespace {

using namespace engine::render;
using engine::core::Color;
using engine::core::GameObject;
using engine::core::Vector3;

// Starts as a solid texture of colour a and paints every second 16-pixel cell with b. Pixel (20,
// 5) is in cell 1 + 0, odd, so it gets b; (20, 20) is in cell 1 + 1 and keeps a. The alpha of a
// stays everywhere. The channels of b must lie within 0 to 1 to fit a byte.
std::shared_ptr<Texture> checker(const Color& a, const Color& b) {
  const int n = 128;
  auto t = Texture::solid(n, n, a);
  std::vector<uint8_t> px = t->pixels();
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (((x / 16) + (y / 16)) % 2 == 0) continue;
      // Four bytes a pixel, row by row: (20, 5) starts at byte (5 * 128 + 20) * 4 = 2640.
      uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
      p[0] = static_cast<uint8_t>(b.r * 255);
      p[1] = static_cast<uint8_t>(b.g * 255);
      p[2] = static_cast<uint8_t>(b.b * 255);
    }
  }
  t->setPixels(std::move(px));
  return t;
}

// Each call makes a new material with its own texture, so callers make one and pass it to many
// objects.
std::shared_ptr<Material> material(ShaderKind kind, const Color& a, const Color& b) {
  auto m = std::make_shared<Material>(kind);
  m->setMainTexture(checker(a, b));
  return m;
}

GameObject* place(const std::string& name, std::shared_ptr<engine::core::Mesh> mesh, std::shared_ptr<Material> m,
                  const Vector3& at, float yaw = 0.0f) {
  GameObject* go = GameObject::create(name);
  go->transform().setPosition(at);
  go->transform().setEulerAngles({0.0f, yaw, 0.0f});
  go->addComponent<MeshFilter>()->mesh = std::move(mesh);
  go->addComponent<MeshRenderer>()->materials = {std::move(m)};
  return go;
}

// Screen elements of a mission display: 40 textured quads in a few textures.
class HudQuads : public engine::core::Component {
 public:
  // Rows of ten: i = 13 lands at x = 20 + 3 * 120 = 380, y = 20 + 60 = 80. The texture changes
  // with every quad, so no two neighbours in the list share one.
  void onGUI() override {
    for (int i = 0; i < 40; ++i) {
      Quad2D q;
      q.texture = textures_[static_cast<size_t>(i % 4)];
      q.rect = {20.0f + (i % 10) * 120.0f, 20.0f + (i / 10) * 60.0f, 100.0f, 40.0f};
      q.color = {1, 1, 1, 0.8f};
      DrawList2D::current().add(q);
    }
  }

 private:
  // Made once with the component, so the frames reuse the textures and do not pay for painting
  // them.
  std::vector<std::shared_ptr<Texture>> textures_{checker(Color::white(), Color::grey()), checker(Color::red(), Color::white()),
                                                  checker(Color::green(), Color::black()), checker(Color::blue(), Color::white())};
};

void addStage() {
  GameObject* cam = GameObject::create("cam");
  cam->setTag("MainCamera");
  cam->transform().setPosition({0.0f, 4.0f, -10.0f});
  // After setPosition, because the direction depends on where the camera stands.
  cam->transform().lookAt(Vector3{0.0f, 2.0f, 20.0f});
  auto* c = cam->addComponent<Camera>();
  c->fieldOfView = 35.0f;
  c->nearClipPlane = 1.0f;
  c->farClipPlane = 450.0f;
  c->clearFlags = CameraClearFlags::SolidColor;
  GameObject::create("Sun")->addComponent<Light>()->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
  place("Ground", MeshBuilder::plane(400.0f, 400.0f, 8, 8), material(ShaderKind::LitTextured, Color::grey(), Color::black()),
        {0.0f, 0.0f, 100.0f});
  GameObject::create("hud")->addComponent<HudQuads>();
}

void addObjects(engine::core::Random& random) {
  auto barrier = MeshBuilder::box({2.0f, 1.0f, 0.4f});
  auto cone = MeshBuilder::cylinder(0.3f, 0.8f, 12);
  auto block = MeshBuilder::box({6.0f, 4.0f, 6.0f});
  // Barriers take the three in turn, cones use the second and kerbs the first, so the unlit one
  // appears on barriers only.
  std::vector<std::shared_ptr<Material>> paints{
      material(ShaderKind::LitTextured, Color::red(), Color::white()),
      material(ShaderKind::LitTextured, Color::yellow(), Color::black()),
      material(ShaderKind::UnlitTextured, Color::white(), Color::blue())};
  auto lightmapped = material(ShaderKind::LitTextured, Color::white(), Color::grey());
  // The blocks below refer to this single entry by index 0.
  LightmapSettings::setLightmaps({{Texture::solid(64, 64, {0.4f, 0.4f, 0.45f, 1.0f}), nullptr, nullptr}});
  // Holds the generator by reference, so every spot moves the shared sequence on. The y is 0, and
  // callers add half the object's height: 0.5 for barriers, 0.4 for cones, 2 for blocks.
  auto spot = [&random] { return Vector3{random.range(-60.0f, 60.0f), 0.0f, random.range(-20.0f, 180.0f)}; };
  for (int i = 0; i < 200; ++i)
    place("barrier", barrier, paints[static_cast<size_t>(i % 3)], spot() + Vector3{0, 0.5f, 0}, random.range(0.0f, 360.0f));
  for (int i = 0; i < 150; ++i) place("cone", cone, paints[1], spot() + Vector3{0, 0.4f, 0});
  for (int i = 0; i < 100; ++i) {
    auto* r = place("block", block, lightmapped, spot() + Vector3{0, 2.0f, 0})->getComponent<MeshRenderer>();
    r->lightmapIndex = 0;
  }
  // Kerbs with a mesh each: these cannot share a draw.
  for (int i = 0; i < 100; ++i) {
    auto kerb = MeshBuilder::extrude({{0, 0}, {0.3f, 0}, {0.3f, 0.15f}, {0, 0.2f}}, random.range(2.0f, 8.0f));
    place("kerb", kerb, paints[0], spot(), random.range(0.0f, 360.0f));
  }
}

void addEffects(engine::core::Random& random) {
  auto zone = std::make_shared<Material>(ShaderKind::Transparent);
  zone->setColor({0.8f, 0.7f, 0.4f, 0.5f});
  auto glow = std::make_shared<Material>(ShaderKind::AdditiveGlow);
  glow->setColor("_TintColor", {1.0f, 0.8f, 0.4f, 0.0f});
  auto quad = MeshBuilder::quad(3.0f, 5.0f);
  for (int i = 0; i < 30; ++i) {
    GameObject* z = place("zone", quad, zone, {random.range(-30.0f, 30.0f), 0.05f, random.range(0.0f, 120.0f)});
    // Replaces the rotation from place() to lay the upright quad flat. Its height of 0.05 keeps it
    // from flickering against the ground.
    z->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  }
  auto sprite = MeshBuilder::quad(0.6f, 0.6f);
  for (int i = 0; i < 10; ++i) place("glow", sprite, glow, {random.range(-10.0f, 10.0f), 1.0f, random.range(5.0f, 40.0f)});
  // The game keeps skid smoke for the highest quality level only.
  if (QualitySettings::level() <= 2) return;
  for (float x : {-0.8f, 0.8f}) {
    GameObject* smoke = GameObject::create("smoke");
    smoke->transform().setPosition({x, 0.3f, 5.0f});
    auto* ps = smoke->addComponent<ParticleSystem>();
    // With a lifetime of 2 s this keeps about 30 particles alive for each emitter.
    ps->emissionRate = 15.0f;  // a hard slide: slip speed + 5 a second
    ps->startSpeed = 1.0f;
    ps->startLifetime = 2.0f;
    ps->startColor = {0.8f, 0.8f, 0.8f, 0.5f};
  }
}

}  // namespace

// Makes 591 objects with meshes: the ground, 550 solid objects, 30 zones and 10 glows.
void buildMissionSizedScene() {
  engine::core::Random random(7);
  addStage();
  addObjects(random);
  addEffects(random);
}

}  // namespace parking::bench
