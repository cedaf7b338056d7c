#pragma once
// The driver of a traffic car: it waits for its start zone, then follows its waypoint chain with
// a steering law and a speed law, carries out each waypoint's arrival order, and reacts once to
// a touch by the player's car.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine::core {
class Transform;
}
namespace engine::gui {
class ScreenText;
}
namespace engine::vehicle {
class Drivetrain;
}

namespace game::traffic {

class NpcCarController;
class NpcCarSound;
class NpcLightFx;
class NpcStarterZone;
class NpcWaypoint;

class NpcSimpleController : public engine::core::Component {
 public:
  enum class TaskCollection { DriveFwd = 0, DriveRvs = 1, Hold = 2, Park = 3 };
  enum class ContactCollection { Hold = 0, HoldBlink = 1, Park = 2, ParkBlink = 3, MakeStatic = 4, Destory = 5, Ignore = 6 };

  struct Directive {
    float maxKmh = 150.0f;
    float maxReverseKmh = 25.0f;
    float maxThrottle = 0.8f;
    float fwdRvsSwitchTime = 1.0f;
    float speedAngleRatio = 1.05f;  // not consulted
  };

  engine::core::Ref<engine::core::Transform> WaypointGroup;
  std::vector<engine::core::Ref<NpcWaypoint>> waypoints;
  engine::core::Ref<NpcStarterZone> startingTrigger;
  TaskCollection task = TaskCollection::DriveFwd;
  ContactCollection onContact = ContactCollection::Hold;
  Directive directives;
  bool showDebug = false;
  float wpDistCurrent = 0.0f;
  float currentKmh = 0.0f;
  int targetedWaypoint = 0;
  bool contacted = false;
  bool startedByTrigger = false;

  static void registerType();

  void start() override;
  void update() override;
  void onCollisionEnter(const engine::physics::Collision& collision) override;

  float deviation() const { return deviation_; }
  bool waiting() const { return waiting_; }
  bool ended() const { return ended_; }
  // The speed law: throttle and brake for `kmh` under the limit `limitKmh`.
  static void speedLaw(float kmh, float limitKmh, float maxThrottle, float& throttle, float& brake);
  // The steering law: -1..1 for a deviation in degrees at `distance` metres, inverted in reverse.
  static float steeringLaw(float deviationDeg, float distance, int gear);
  std::string debugText() const;

 private:
  void findReferences();
  void measure();
  void steer();
  void driveForward();
  void driveBackward();
  void hold();
  void park();
  void checkArrival();
  void reactToContact();
  void targetNext();
  int gear() const;
  engine::core::Routine wpContinue(TaskCollection next, int waypoint);
  engine::core::Routine wpWait(bool forwards);
  engine::core::Routine blinkOverride(bool left);
  engine::core::Routine makeStatic();
  engine::core::Routine destoryWithRelated();

  engine::core::Ref<engine::core::GameObject> navi_;
  engine::core::Ref<engine::vehicle::Drivetrain> drivetrain_;
  engine::core::Ref<NpcCarController> controller_;
  engine::core::Ref<NpcCarSound> sound_;
  engine::core::Ref<NpcLightFx> lights_;
  engine::core::Ref<engine::gui::ScreenText> outText_;
  float deviation_ = 0.0f;
  int switchPendingFor_ = -1;  // the waypoint whose change of direction is pending
  bool alreadyPark_ = false;
  bool waiting_ = false;
  bool ended_ = false;
  bool contactExecuted_ = false;
};

}  // namespace game::traffic
