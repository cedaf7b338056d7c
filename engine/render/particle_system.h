#pragma once
// An emitter of camera-facing particles (smoke, exhaust, sparks), simulated on the CPU: it
// emits `emissionRate` particles a second into a cone along its forward axis while it plays and
// emission is enabled; each particle flies, falls with gravity, grows and fades over its life.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/vector3.h"
#include "engine/render/instance_registry.h"

namespace engine::render {

class Material;

struct Particle {
  core::Vector3 position;  // world space, or the emitter's space when not simulating in world
  core::Vector3 velocity;
  core::Color color;
  float size = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

class ParticleSystem : public core::Component {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  bool playOnAwake = true;
  float emissionRate = 10.0f;  // particles a second
  bool enableEmission = true;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  float startLifetime = 5.0f;
  core::Color startColor = core::Color::white();
  // Over a particle's life its colour goes from startColor to startColor * endColor, and its
  // size from startSize to startSize * endSize.
  core::Color endColor = core::Color::white();
  float endSize = 1.0f;
  float gravityModifier = 0.0f;  // times 9.81 m/s² downwards
  float shapeAngle = 25.0f;      // half angle of the emission cone, degrees
  float shapeRadius = 0.0f;      // radius of the disc particles start from
  int maxParticles = 1000;
  bool simulateInWorldSpace = true;
  std::shared_ptr<Material> material;  // null: a soft white puff, alpha blended

  void play();
  // Stops emitting; the particles in flight live out their lives.
  void stop();
  void clear();
  void emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && enableEmission; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // The most particles alive at once at the current quality level.
  int particleBudget() const;

  // Advances the simulation; called every frame with the scaled frame time.
  void simulate(float dt);

  void awake() override;
  void update() override;

  static const std::vector<ParticleSystem*>& all() { return registry().items(); }
  static void registerType();

 private:
  static InstanceRegistry<ParticleSystem>& registry();
  void spawn();

  std::vector<Particle> particles_;
  core::Random random_;
  float emitDebt_ = 0.0f;
  bool playing_ = false;
};

}  // namespace engine::render
