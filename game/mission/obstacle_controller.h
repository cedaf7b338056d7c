#pragma once
// A loose object on the track (a traffic cone): dressed by the quality setting, it jumps when the
// player's car hits it, then counts no more as a hazard and later freezes or disappears.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace engine::render {
class Material;
}

namespace game::mission {

class ObstacleController : public engine::core::Component {
 public:
  enum class TerminationMode { Sleep = 0, Terminate = 1, Never = 2 };
  // Where a hit obstacle goes; the car behaviour counts no collisions with it.
  static constexpr int kHitLayer = 12;

  TerminationMode terminationMode = TerminationMode::Sleep;
  int32_t TerminateTimeInSec = 0;
  float liftForce = 0.0f;
  float cogDepth = 0.0f;
  engine::core::Ref<engine::core::Transform> AmbientOcclusion;
  engine::core::Ref<engine::core::Transform> Shadow;
  float LightDirection = 1.0f;
  std::shared_ptr<engine::render::Material> MatLow;
  std::shared_ptr<engine::render::Material> MatMedium;
  std::shared_ptr<engine::render::Material> MatHigh;
  bool dontApplyMat = false;
  bool DestroyParent = true;
  bool hitDetected = false;
  engine::core::Ref<engine::core::GameObject> myCol;

  void start() override;
  void update() override;
  void onCollisionEnter(const engine::physics::Collision& collision) override;

  static void registerType();

 private:
  void dressForQuality();
  void removeShadingObject(engine::core::Ref<engine::core::Transform>& part);
  engine::core::GameObject& removalTarget();
  engine::core::Routine sleepLater();
  engine::core::Routine removeLater();
};

}  // namespace game::mission
