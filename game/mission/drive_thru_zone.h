#pragma once
// A gate of a track: cleared by driving the car close enough to its centre while it is the
// current zone; it then fades out and removes itself.
#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace game::mission {

class LevelController;

class DriveThruZone : public engine::core::Component {
 public:
  using Color = engine::core::Color;

  enum class States { Active = 0, Inactive = 1, Next = 2, Clear = 3 };

  float RangeHard = 1.2f;
  float RangeNormal = 1.7f;
  float RangeEasy = 2.2f;
  float Range = 0.5f;
  bool canDisableSectorTime = false;
  States state = States::Active;
  Color activeColor{0.816f, 0.698f, 0.373f, 0.5f};
  Color nextColor{0.627f, 0.588f, 0.471f, 0.5f};
  Color clearedColor{0.459f, 0.702f, 0.337f, 0.5f};
  Color inactiveColor{0.502f, 0.502f, 0.502f, 0.0f};
  engine::core::Ref<LevelController> levelControl;
  engine::core::Ref<engine::core::Transform> target;
  int32_t id = 0;
  bool passed = false;
  float distance = 1000.0f;

  void start() override;
  void update() override;

  static void registerType();

 private:
  void tintByOrder(int32_t current);
  void clear();
  engine::core::Routine fadeOut();
};

}  // namespace game::mission
