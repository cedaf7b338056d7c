#include "game/autopilot/autopilot_car_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/vehicle/car_dynamics.h"
#include "game/mission/level_controller.h"
#include "game/mission/parking_zone_controller.h"
#include "game/mission/zone_id.h"

namespace game::autopilot {

using engine::core::GameObject;
using engine::core::Vector2;
using engine::vehicle::CarDynamics;

namespace {

constexpr float kStandstill = 0.03f;     // m/s: the car counts as stopped
constexpr float kShiftSpeed = 0.3f;      // m/s: slow enough to change between forward and reverse
constexpr float kArrived = 0.05f;        // metres from the mark that count as there
constexpr float kTurnPause = 0.25f;      // seconds stood still where the car changes direction
constexpr float kProjectWindow = 6.0f;   // metres of the leg searched for the car's place
constexpr float kJudged = 0.6f;          // seconds held before a zone's verdict counts
constexpr int kMaxRetries = 3;
constexpr float kRetryDistance = 3.0f;   // metres out along the zone's axis
constexpr float kRetrySpeed = 0.8f;

}  // namespace

void AutopilotCarController::registerType() {
  engine::core::registerComponent<AutopilotCarController>("AutopilotCarController");
  mission::LevelController::playerCarPlaced = [](GameObject& car) {
    if (enabledForRun) takeOver(car);
  };
}

AutopilotCarController* AutopilotCarController::takeOver(GameObject& car) {
  CarDynamics* dynamics = car.getComponent<CarDynamics>();
  if (!dynamics) dynamics = car.getComponentInChildren<CarDynamics>();
  if (!dynamics) return nullptr;
  GameObject& body = dynamics->gameObject();
  for (CarController* c : body.getComponents<CarController>()) c->setEnabled(false);
  dynamics->controller = engine::vehicle::ControllerSelection::External;
  return body.addComponent<AutopilotCarController>();
}

bool AutopilotCarController::findRoute() {
  if (route_) return true;
  AutopilotRoute* route = AutopilotRoute::active();
  if (!route) return false;
  route_ = route;
  path_ = AutopilotPath(route->points);
  leg_ = 0;
  along_ = 0.0f;
  holding_ = false;
  return true;
}

bool AutopilotCarController::running() const {
  if (!level_) return true;
  return level_->levelHasStarted && !level_->levelHasFinished;
}

AutopilotPilot::Tuning AutopilotCarController::tuning() const {
  AutopilotPilot::Tuning t;
  if (const CarDynamics* d = dynamics()) t.wheelbase = d->wheelbase();
  if (axles_ && axles_->frontAxle.maxSteeringAngle > 1.0f) t.maxSteerAngle = axles_->frontAxle.maxSteeringAngle;
  return t;
}

Vector2 AutopilotCarController::rearAxle() const {
  if (axles_ && axles_->rearAxle.leftWheel && axles_->rearAxle.rightWheel) {
    const engine::vehicle::Axle& rear = axles_->rearAxle;
    auto mid = (rear.leftWheel->transform().position() + rear.rightWheel->transform().position()) * 0.5f;
    return AutopilotPath::flat(mid);
  }
  float half = dynamics() ? dynamics()->wheelbase() * 0.5f : 1.25f;
  return AutopilotPath::flat(transform().position()) - heading() * half;
}

Vector2 AutopilotCarController::heading() const {
  Vector2 f = AutopilotPath::flat(transform().forward());
  float m = f.magnitude();
  return m > 1e-5f ? f / m : Vector2{0.0f, 1.0f};
}

// Near the end of a leg the distance is measured along the last piece, so that it turns negative
// once the car has passed the mark.
float AutopilotCarController::toStop(const AutopilotPath::Leg& leg) const {
  float length = path_.lengthOf(leg);
  if (along_ < length - 0.5f) return length - along_;
  return Vector2::dot(path_.endOf(leg) - rearAxle(), path_.endDirection(leg));
}

void AutopilotCarController::nextLeg() {
  if (path_.legs()[leg_].zone != 0) retries_ = 0;
  ++leg_;
  along_ = 0.0f;
  holding_ = false;
  heldFor_ = 0.0f;
  pilot_.reset();
}

// Aligned or not, a parking zone shows it by its state once the car stands in it.
bool AutopilotCarController::zoneTakesCar(int32_t zone) const {
  for (mission::ZoneID* z : engine::core::World::current().findObjectsOfType<mission::ZoneID>()) {
    if (z->id != zone || !z->cPark) continue;
    auto state = z->cPark->state;
    return state == mission::ParkingZoneController::States::Wait || state == mission::ParkingZoneController::States::Clear;
  }
  return true;  // gone: cleared
}

AutopilotCarController::Inputs AutopilotCarController::holdStill(const AutopilotPath::Leg& leg) {
  heldFor_ += engine::core::Time::deltaTime();
  if (leg.zone == 0) {
    if (heldFor_ > kTurnPause) nextLeg();
    return {};
  }
  if (!level_ || level_->currentZoneID > leg.zone) {
    nextLeg();
    return {};
  }
  if (heldFor_ > kJudged && retries_ < kMaxRetries && !zoneTakesCar(leg.zone)) {
    ++retries_;
    engine::core::Log::info("[Autopilot]: not aligned in zone " + std::to_string(leg.zone) + ", coming in again");
    path_.addRetry(leg_, kRetryDistance, kRetrySpeed);
    ++leg_;
    along_ = 0.0f;
    holding_ = false;
    pilot_.reset();
  }
  return {};
}

AutopilotCarController::Inputs AutopilotCarController::drive() {
  const AutopilotPath::Leg leg = path_.legs()[leg_];
  if (holding_) return holdStill(leg);
  Inputs in;
  const int g = gear();
  const float v = speed();
  if (leg.reverse ? g != 0 : g < 2) {
    // Into reverse or first gear the way a driver does: stopped, one gear at a time.
    if (v < kShiftSpeed) in.gear = leg.reverse ? g - 1 : g + 1;
    return in;
  }
  Vector2 at = rearAxle();
  along_ = path_.project(leg, at, along_ - 0.5f, kProjectWindow);
  float left = toStop(leg);
  if (v < kStandstill && left < kArrived) {
    holding_ = true;
    heldFor_ = 0.0f;
    return in;
  }
  Vector2 target = path_.pointAt(leg, along_ + pilot_.lookAhead(v));
  float steer = pilot_.steer(at, heading(), target, leg.reverse);
  // The car's lock shrinks with speed; ask for more to get the same angle.
  if (const CarDynamics* d = dynamics()) {
    float reduce = engine::core::mathf::lerp(1.0f, d->steering.highSpeedLock, v / std::max(d->steering.highSpeed, 0.1f));
    steer /= std::max(reduce, 0.2f);
  }
  float wanted = pilot_.wantedSpeed(path_.speedAt(leg, along_), left);
  AutopilotPilot::Pedals p = pilot_.pedals(v, wanted, left, engine::core::Time::deltaTime());
  in.throttle = p.throttle;
  in.brake = p.brake;
  in.steer = std::clamp(steer, -1.0f, 1.0f);
  return in;
}

void AutopilotCarController::GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch,
                                      bool& startEngine, int& targetGear) {
  if (!level_) {
    if (GameObject* logic = GameObject::find("_logic")) level_ = logic->getComponent<mission::LevelController>();
  }
  if (!axles_) axles_ = getComponent<engine::vehicle::Axles>();
  if (!tuned_ && dynamics()) {
    pilot_ = AutopilotPilot(tuning());
    tuned_ = true;
  }
  Inputs in;
  if (running() && findRoute() && leg_ < path_.legs().size()) in = drive();
  throttle = in.throttle;
  brake = in.brake;
  steer = in.steer;
  handbrake = 0.0f;
  clutch = 0.0f;
  startEngine = false;
  if (in.gear >= 0) targetGear = in.gear;
}

}  // namespace game::autopilot
