/*
 * Runs one parking box through its states, from waiting its turn to being cleared, and colours it
 * to match. Each update picks one of three paths by the level's current zone and by distance: the
 * close check, the approach check or plain colouring by order. The close check times the hold and
 * sets passed, upon which the same update calls clear. Hints go to the guide found on the "_logic"
 * object, and only the current zone sends them. Nothing runs until the car's points are found and
 * a level controller is known.
 */
#include "game/mission/parking_zone_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/vector3.h"
#include "engine/core/world.h"
#include "game/mission/level_controller.h"
#include "game/mission/navi_guide.h"
#include "game/mission/zone_id.h"

namespace game::mission {

using engine::core::GameObject;
using engine::core::Time;

namespace {
// In world units, both exclusive: a distance of 2 gets the close check, 8 the approach check and
// 12 neither.
constexpr float kCloseRange = 3.0f;
constexpr float kApproachRange = 12.0f;
// Degrees to either side: a car standing across the box at 90 is still accepted, one facing
// backwards at 180 is not.
constexpr float kWrongTurnAngle = 110.0f;
}  // namespace

void ParkingZoneController::start() {
  if (GameObject* logic = GameObject::find("_logic")) {
    levelControl = logic->getComponent<LevelController>();
    nguide = logic->getComponent<NaviGuide>();
  }
  // The id must be read before it is compared with the level's current zone below, or the first
  // colour would be chosen for the wrong zone.
  if (auto* zone = getComponent<ZoneID>()) id = zone->id;
  // Overwrites any earlier precision, so the three Precision fields are the ones to tune.
  precision = ZoneID::byDifficulty(PrecisionEasy, PrecisionNormal, PrecisionHard);
  test_front = transform().find("front");
  test_rear = transform().find("rear");
  if (levelControl && levelControl->currentZoneID == id) {
    setState(States::Active, activeColor);
  } else {
    setState(States::Inactive, inactiveColor);
  }
  startRoutine(findCarPoints());
}

// Looks again each frame, so the car may enter the scene after the zone has started.
engine::core::Routine ParkingZoneController::findCarPoints() {
  while (!GameObject::find("point_frontal") && !GameObject::find("point_rear")) {
    co_await engine::core::endOfFrame();
  }
  findMissingPoint();
  pointsIdentified = true;
}

// The search ends with the first point found; a point still missing is looked up until it
// exists, and no zone logic runs without both.
bool ParkingZoneController::findMissingPoint() {
  if (!cars_front) {
    if (GameObject* p = GameObject::find("point_frontal")) cars_front = &p->transform();
  }
  if (!cars_rear) {
    if (GameObject* p = GameObject::find("point_rear")) cars_rear = &p->transform();
  }
  return cars_front && cars_rear;
}

// The close range is tested first because it lies inside the approach range. A distance still at
// its initial 10000 is in neither, so the zone is then only coloured by order.
void ParkingZoneController::update() {
  if (!pointsIdentified || !levelControl || !findMissingPoint()) return;
  const int32_t current = levelControl->currentZoneID;
  if (current == id && !passed && distance < kCloseRange) {
    checkClose();
  } else if (current == id && !passed && distance < kApproachRange) {
    checkApproach();
  } else {
    tintByOrder(current);
  }
  if (passed && state != States::Clear) clear();
}

// The difference wraps at half a turn: a box at 350 and a car at 10 give 20, not -340. cars_front
// must be set, which update ensures; without test_front the result is 0 and never a wrong turn.
float ParkingZoneController::yawDifference() const {
  if (!test_front) return 0.0f;
  return engine::core::mathf::deltaAngle(test_front->eulerAngles().y, cars_front->eulerAngles().y);
}

void ParkingZoneController::checkClose() {
  // A missing reference point counts as immensely far away, so that end never matches and the box
  // cannot be cleared.
  const float dF = test_front ? engine::core::Vector3::distance(cars_front->position(), test_front->position()) : 1e9f;
  const float dR = test_rear ? engine::core::Vector3::distance(cars_rear->position(), test_rear->position()) : 1e9f;
  const float a = yawDifference();
  frontChecked = dF < precision;
  rearChecked = dR < precision;
  wrongTurn = a < -kWrongTurnAngle || a > kWrongTurnAngle;
  // State and hint change only on entering the state, here and below, so the guide is not told
  // again on every frame.
  if (wrongTurn && state != States::WrongTurn) {
    setState(States::WrongTurn, worngTurnColor);
    tellGuide(GuideStateCollection::uTurn);
  }
  // One end out of place is enough to drop the hold: after 2.9 seconds inside, a slip makes the
  // count start again from zero. A wrong turn keeps its own sign instead of the match sign.
  if (!frontChecked || !rearChecked) {
    if (!wrongTurn && state != States::Match) {
      setState(States::Match, matchColor);
      tellGuide(GuideStateCollection::Match);
    }
    timeToClear = 0.0f;
    requestOffset = false;
    return;
  }
  // This reads the time stored by the previous frame. At 60 frames per second the first aligned
  // frame stores 0, the second about 0.017, and the third shows the wait sign, so a car merely
  // brushing the position does not raise it.
  if (timeToClear > 0.01f && state != States::Wait) {
    setState(States::Wait, waitColor);
    tellGuide(GuideStateCollection::Wait);
  }
  // Game time: the hold stands still while the pause dialog has stopped the clock.
  const float now = Time::time();
  // requestOffset is true while a hold is running, so the arrival time is taken once and not moved
  // along each frame.
  if (!requestOffset) {
    requestOffset = true;
    timeArrived = now;
  }
  timeToClear = now - timeArrived;
  // Strictly greater: with clearingTime at 3, exactly 3 seconds is not enough and the next frame
  // passes.
  passed = timeToClear > clearingTime;
}

// Ends a wrong turn once the car faces the right way, and a match or wait once it has left the
// close range; in each case the guide's hint is withdrawn.
void ParkingZoneController::checkApproach() {
  const float a = yawDifference();
  wrongTurn = a < -kWrongTurnAngle || a > kWrongTurnAngle;
  if (wrongTurn) {
    if (state != States::WrongTurn) {
      setState(States::WrongTurn, worngTurnColor);
      tellGuide(GuideStateCollection::uTurn);
    }
  } else if (state != States::Active) {
    setState(States::Active, activeColor);
    tellGuide(GuideStateCollection::Invisible);
  }
}

// With current at 4, zone 5 is shown as next, 4 as active and all others as inactive. The guide is
// left alone here, because the zones share it and one out of turn would overwrite the current
// zone's hint.
void ParkingZoneController::tintByOrder(int32_t current) {
  if (id == current + 1) {
    if (state != States::Next) setState(States::Next, nextColor);
  } else if (id == current) {
    if (state != States::Active) setState(States::Active, activeColor);
  } else if (state != States::Inactive) {
    setState(States::Inactive, inactiveColor);
  }
}

// Needs levelControl, which update has checked. The level gets the ZoneID by reference, so it must
// be called before that component is destroyed. With this component gone as well, no later update
// recolours the box and the cleared colour stays.
void ParkingZoneController::clear() {
  setState(States::Clear, clearedColor);
  if (auto* zone = getComponent<ZoneID>()) {
    levelControl->zoneCleared(*zone);
    engine::core::destroy(zone);
  }
  levelControl->showClearedText();
  engine::core::destroy(this);
}

// State and colour change together, so the tests against state also tell which colour is showing.
void ParkingZoneController::setState(States next, const Color& tint) {
  state = next;
  ZoneID::tint(gameObject(), tint);
}

// The guide is optional: without one the zone works the same, only without signs.
void ParkingZoneController::tellGuide(GuideStateCollection guideState) {
  if (nguide) nguide->state = guideState;
}

void ParkingZoneController::registerType() {
  // The numbers repeat the values of States in the header and must change with them.
  engine::core::registerEnum<States>("ParkingZoneController/States", {{"Active", 0},
                                                                      {"Inactive", 1},
                                                                      {"Next", 2},
                                                                      {"WrongTurn", 3},
                                                                      {"Match", 4},
                                                                      {"Wait", 5},
                                                                      {"Clear", 6}});
  engine::core::registerComponent<ParkingZoneController>("ParkingZoneController")
      .field("PrecisionHard", &ParkingZoneController::PrecisionHard)
      .field("PrecisionNormal", &ParkingZoneController::PrecisionNormal)
      .field("PrecisionEasy", &ParkingZoneController::PrecisionEasy)
      .field("precision", &ParkingZoneController::precision)
      .field("clearingTime", &ParkingZoneController::clearingTime)
      .field("state", &ParkingZoneController::state)
      .field("activeColor", &ParkingZoneController::activeColor)
      .field("nextColor", &ParkingZoneController::nextColor)
      .field("matchColor", &ParkingZoneController::matchColor)
      .field("waitColor", &ParkingZoneController::waitColor)
      .field("clearedColor", &ParkingZoneController::clearedColor)
      .field("worngTurnColor", &ParkingZoneController::worngTurnColor)
      .field("inactiveColor", &ParkingZoneController::inactiveColor)
      .field("test_front", &ParkingZoneController::test_front)
      .field("test_rear", &ParkingZoneController::test_rear)
      .field("cars_front", &ParkingZoneController::cars_front)
      .field("cars_rear", &ParkingZoneController::cars_rear)
      .field("pointsIdentified", &ParkingZoneController::pointsIdentified)
      .field("frontChecked", &ParkingZoneController::frontChecked)
      .field("rearChecked", &ParkingZoneController::rearChecked)
      .field("id", &ParkingZoneController::id)
      .field("timeToClear", &ParkingZoneController::timeToClear)
      .field("timeArrived", &ParkingZoneController::timeArrived)
      .field("requestOffset", &ParkingZoneController::requestOffset)
      .field("passed", &ParkingZoneController::passed)
      .field("wrongTurn", &ParkingZoneController::wrongTurn)
      .field("distance", &ParkingZoneController::distance)
      .field("levelControl", &ParkingZoneController::levelControl)
      .field("nguide", &ParkingZoneController::nguide);
}

}  // namespace game::mission
