/*
 * Steps the particles of one emitter. update() passes the frame time to simulate(), which moves
 * and ages the living particles, drops the expired ones and then turns elapsed time into new ones
 * through emit() and spawn(). The fraction of a particle left over waits in emitDebt_ for the next
 * step. emit() also works while the emitter is stopped, since only the budget limits it.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/quality_settings.h"

namespace engine::render {
namespace {
// Emitters get distinct but repeatable random streams, independent of the game's generator.
uint64_t nextSeed() {
  static uint64_t count = 0;
  return 0x9e3779b97f4a7c15ull * ++count;
}
}  // namespace

ParticleSystem::ParticleSystem() : random_(nextSeed()) { registry().add(this); }
ParticleSystem::~ParticleSystem() { registry().remove(this); }

InstanceRegistry<ParticleSystem>& ParticleSystem::registry() {
  static InstanceRegistry<ParticleSystem> r;
  return r;
}

void ParticleSystem::awake() {
  if (playOnAwake) play();
}

void ParticleSystem::update() { simulate(core::Time::deltaTime()); }

void ParticleSystem::play() { playing_ = true; }

void ParticleSystem::stop() {
  playing_ = false;
  emitDebt_ = 0.0f;
}

void ParticleSystem::clear() { particles_.clear(); }

int ParticleSystem::particleBudget() const {
  // With maxParticles 1000 the lowest level allows 500; a negative maximum counts as 0.
  return std::max(0, static_cast<int>(std::lround(maxParticles * QualitySettings::particleBudget())));
}

void ParticleSystem::emit(int count) {
  // The budget is checked again before each spawn; once it is full the rest of count is dropped,
  // not owed.
  for (int i = 0; i < count && particleCount() < particleBudget(); ++i) spawn();
}

void ParticleSystem::spawn() {
  const core::Transform& t = transform();
  // A direction inside the cone around +z and a start point on the disc, in the emitter's space.
  float angle = shapeAngle * core::mathf::kDeg2Rad * std::sqrt(random_.value());
  float turn = random_.range(0.0f, 2.0f * core::mathf::kPi);
  core::Vector3 dir{std::sin(angle) * std::cos(turn), std::sin(angle) * std::sin(turn), std::cos(angle)};
  core::Vector2 disc = random_.insideUnitCircle() * shapeRadius;
  core::Vector3 start{disc.x, disc.y, 0.0f};
  Particle p;
  // Keeps the division by lifetime in simulate() away from zero.
  p.lifetime = std::max(startLifetime, 1e-3f);
  p.size = startSize;
  p.color = startColor;
  if (simulateInWorldSpace) {
    p.position = t.transformPoint(start);
    p.velocity = t.transformDirection(dir) * startSpeed;
  } else {
    p.position = start;
    p.velocity = dir * startSpeed;
  }
  particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0.0f) return;
  core::Vector3 gravity{0.0f, -9.81f * gravityModifier, 0.0f};
  // Local particles store velocity in the emitter's space, so world down is turned into that space
  // to keep them falling downwards when the emitter is tilted.
  if (!simulateInWorldSpace) gravity = transform().inverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    float life = core::mathf::clamp01(p.age / p.lifetime);
    // Computed from startColor, not from the last colour, so the fade does not compound; living
    // particles also follow a change of startColor.
    p.color = startColor * core::Color::lerp(core::Color::white(), endColor, life);
    p.size = startSize * core::mathf::lerp(1.0f, endSize, life);
  }
  // Expired ones go before emission, which frees their places in the budget for this step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!isEmitting() || emissionRate <= 0.0f) {
    emitDebt_ = 0.0f;
    return;
  }
  // At 10 a second and steps of 0.016 s the debt grows by 0.16; the seventh step reaches 1.12,
  // emits one and keeps 0.12.
  emitDebt_ += emissionRate * dt;
  int count = static_cast<int>(std::floor(emitDebt_));
  emitDebt_ -= static_cast<float>(count);
  emit(count);
}

void ParticleSystem::registerType() {
  core::registerComponent<ParticleSystem>("ParticleSystem")
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("enableEmission", &ParticleSystem::enableEmission)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("endSize", &ParticleSystem::endSize)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("shapeAngle", &ParticleSystem::shapeAngle)
      .field("shapeRadius", &ParticleSystem::shapeRadius)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("simulateInWorldSpace", &ParticleSystem::simulateInWorldSpace)
      .field("material", &ParticleSystem::material);
}

}  // namespace engine::render
