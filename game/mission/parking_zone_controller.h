#pragma once
// A parking box of a track: cleared by holding the car still inside it, front and rear aligned
// with the box's two reference points, for clearingTime seconds while it is the current zone.
#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace game::mission {

class LevelController;
class NaviGuide;
enum class GuideStateCollection;

class ParkingZoneController : public engine::core::Component {
 public:
  using Color = engine::core::Color;
  using TransformRef = engine::core::Ref<engine::core::Transform>;

  enum class States { Active = 0, Inactive = 1, Next = 2, WrongTurn = 3, Match = 4, Wait = 5, Clear = 6 };

  float PrecisionHard = 0.28f;
  float PrecisionNormal = 0.38f;
  float PrecisionEasy = 0.5f;
  float precision = 0.1f;
  float clearingTime = 3.0f;
  States state = States::Inactive;
  Color activeColor{0.816f, 0.698f, 0.373f, 0.0f};
  Color nextColor{0.627f, 0.588f, 0.471f, 0.0f};
  Color matchColor{0.808f, 0.808f, 0.808f, 0.0f};
  Color waitColor{0.357f, 0.522f, 0.776f, 0.0f};
  Color clearedColor{0.459f, 0.702f, 0.337f, 0.0f};
  Color worngTurnColor{0.98f, 0.451f, 0.404f, 0.0f};
  Color inactiveColor{0.502f, 0.502f, 0.502f, 0.0f};
  TransformRef test_front;
  TransformRef test_rear;
  TransformRef cars_front;
  TransformRef cars_rear;
  bool pointsIdentified = false;
  bool frontChecked = false;
  bool rearChecked = false;
  int32_t id = 0;
  float timeToClear = 0.0f;
  float timeArrived = 0.0f;
  bool requestOffset = false;
  bool passed = false;
  bool wrongTurn = false;
  float distance = 10000.0f;
  engine::core::Ref<LevelController> levelControl;
  engine::core::Ref<NaviGuide> nguide;

  void start() override;
  void update() override;

  static void registerType();

 private:
  engine::core::Routine findCarPoints();
  bool findMissingPoint();
  // The signed yaw of the car's front point against the zone's front point, in degrees.
  float yawDifference() const;
  void checkClose();
  void checkApproach();
  void tintByOrder(int32_t current);
  void clear();
  void setState(States next, const Color& tint);
  void tellGuide(GuideStateCollection guideState);
};

}  // namespace game::mission
