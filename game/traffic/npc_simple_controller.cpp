#include "game/traffic/npc_simple_controller.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/screen_text.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/axles.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/vehicle/drivetrain.h"
#include "engine/vehicle/wheel.h"
#include "game/traffic/npc_car_controller.h"
#include "game/traffic/npc_car_sound.h"
#include "game/traffic/npc_light_fx.h"
#include "game/traffic/npc_starter_zone.h"
#include "game/traffic/npc_waypoint.h"

namespace game::traffic {

using engine::core::Vector3;
namespace mathf = engine::core::mathf;
using EngineState = NpcCarSound::EngineState;
using Orders = NpcWaypoint::ArrivalOrders;

namespace {
// Near the waypoint a 33 degree deviation gives full lock; 33 m further, half lock.
constexpr float kSteerDistance = 33.0f;
constexpr float kStandstillKmh = 0.01f;
constexpr float kSignalExtraSeconds = 3.0f;

const char* taskName(NpcSimpleController::TaskCollection task) {
  switch (task) {
    case NpcSimpleController::TaskCollection::DriveFwd: return "DriveFwd";
    case NpcSimpleController::TaskCollection::DriveRvs: return "DriveRvs";
    case NpcSimpleController::TaskCollection::Hold: return "Hold";
    case NpcSimpleController::TaskCollection::Park: return "Park";
  }
  return "";
}
}  // namespace

void NpcSimpleController::registerType() {
  using namespace engine::core;
  registerEnum<TaskCollection>("NpcSimpleController/TaskCollection", {{"DriveFwd", 0}, {"DriveRvs", 1}, {"Hold", 2}, {"Park", 3}});
  registerEnum<ContactCollection>("NpcSimpleController/ContactCollection",
                                  {{"Hold", 0}, {"HoldBlink", 1}, {"Park", 2}, {"ParkBlink", 3}, {"MakeStatic", 4}, {"Destory", 5}, {"Ignore", 6}});
  registerStruct<Directive>("NpcSimpleController/Directive")
      .field("maxKmh", &Directive::maxKmh)
      .field("maxReverseKmh", &Directive::maxReverseKmh)
      .field("maxThrottle", &Directive::maxThrottle)
      .field("fwdRvsSwitchTime", &Directive::fwdRvsSwitchTime)
      .field("speedAngleRatio", &Directive::speedAngleRatio);
  registerComponent<NpcSimpleController>("NpcSimpleController")
      .field("WaypointGroup", &NpcSimpleController::WaypointGroup)
      .field("waypoints", &NpcSimpleController::waypoints)
      .field("startingTrigger", &NpcSimpleController::startingTrigger)
      .field("task", &NpcSimpleController::task)
      .field("onContact", &NpcSimpleController::onContact)
      .field("directives", &NpcSimpleController::directives)
      .field("showDebug", &NpcSimpleController::showDebug)
      .field("wpDistCurrent", &NpcSimpleController::wpDistCurrent)
      .field("currentKmh", &NpcSimpleController::currentKmh)
      .field("targetedWaypoint", &NpcSimpleController::targetedWaypoint)
      .field("contacted", &NpcSimpleController::contacted)
      .field("startedByTrigger", &NpcSimpleController::startedByTrigger);
}

void NpcSimpleController::findReferences() {
  if (auto* n = transform().find("navi")) navi_ = &n->gameObject();
  drivetrain_ = getComponent<engine::vehicle::Drivetrain>();
  controller_ = getComponent<NpcCarController>();
  sound_ = getComponent<NpcCarSound>();
  lights_ = getComponent<NpcLightFx>();
  waypoints.clear();
  if (WaypointGroup) {
    for (NpcWaypoint* w : WaypointGroup->gameObject().getComponentsInChildren<NpcWaypoint>(true)) waypoints.push_back(w);
  }
  for (size_t i = 0; i < waypoints.size(); ++i) waypoints[i]->autoID = static_cast<int>(i);
  if (!startingTrigger) engine::core::Log::error("[NpcSimpleController]: " + gameObject().name() + " has no start zone");
  if (waypoints.empty()) engine::core::Log::error("[NpcSimpleController]: " + gameObject().name() + " has no waypoints");
}

void NpcSimpleController::start() {
  findReferences();
  if (showDebug) {
    if (auto* o = engine::core::GameObject::find("outText")) outText_ = o->getComponent<engine::gui::ScreenText>();
  }
  alreadyPark_ = sound_ && sound_->engineState == EngineState::Off;
  measure();
  steer();
}

int NpcSimpleController::gear() const { return drivetrain_ ? drivetrain_->gear() : 1; }

void NpcSimpleController::measure() {
  currentKmh = drivetrain_ ? std::fabs(drivetrain_->velo()) * 3.6f : 0.0f;
  if (targetedWaypoint >= 0 && targetedWaypoint < static_cast<int>(waypoints.size()) && waypoints[targetedWaypoint]) {
    wpDistCurrent = Vector3::distance(transform().position(), waypoints[targetedWaypoint]->transform().position());
  }
}

void NpcSimpleController::update() {
  if (startingTrigger && startingTrigger->startNow && !startedByTrigger) {
    if (sound_) sound_->ignate = true;
    if (controller_) controller_->gearTask = NpcCarController::GearTask::Drive;
    startedByTrigger = true;
  }
  if (sound_ && sound_->engineState == EngineState::Run) {
    // A car that was parked when the scene started and has since driven off parks again at a
    // Finish order or a contact; only a car that never left its Park task keeps its engine on.
    if (task == TaskCollection::DriveFwd || task == TaskCollection::DriveRvs) alreadyPark_ = false;
    switch (task) {
      case TaskCollection::DriveFwd: driveForward(); break;
      case TaskCollection::DriveRvs: driveBackward(); break;
      case TaskCollection::Hold: hold(); break;
      case TaskCollection::Park:
        if (!alreadyPark_) park();
        break;
    }
  } else if (controller_) {
    controller_->overrideBrake = 1.0f;
  }
  measure();
  if (!ended_) checkArrival();
  reactToContact();
  if (showDebug && outText_) outText_->text = debugText();
}

float NpcSimpleController::steeringLaw(float deviationDeg, float distance, int gear) {
  float s = mathf::clamp(deviationDeg / (distance + kSteerDistance), -1.0f, 1.0f);
  return gear <= 0 ? -s : s;
}

void NpcSimpleController::speedLaw(float kmh, float limitKmh, float maxThrottle, float& throttle, float& brake) {
  float ratio = limitKmh > 0.0f ? kmh / limitKmh : 2.0f;
  throttle = mathf::clamp(1.3f - ratio, 0.0f, maxThrottle);
  brake = mathf::clamp(ratio - 1.0f, 0.0f, 1.0f);
}

void NpcSimpleController::steer() {
  if (waypoints.empty() || !waypoints[targetedWaypoint]) return;
  Vector3 target = waypoints[targetedWaypoint]->transform().position();
  float aimYaw = transform().eulerAngles().y;
  if (navi_) {
    auto& n = navi_->transform();
    Vector3 from = n.position();
    target.y = from.y;
    if (Vector3::distance(from, target) > 1e-4f) n.lookAt(target);
    aimYaw = n.eulerAngles().y;
  }
  float reference = transform().eulerAngles().y;
  if (task != TaskCollection::DriveFwd) reference -= 180.0f;
  deviation_ = mathf::deltaAngle(reference, aimYaw);
  if (controller_) controller_->overrideSteer = steeringLaw(deviation_, wpDistCurrent, gear());
}

void NpcSimpleController::driveForward() {
  steer();
  if (!controller_) return;
  if (gear() < 2) {
    controller_->gearTask = NpcCarController::GearTask::Drive;
    controller_->overrideGas = 0.0f;
    controller_->overrideBrake = 1.0f;
    return;
  }
  speedLaw(currentKmh, directives.maxKmh, directives.maxThrottle, controller_->overrideGas, controller_->overrideBrake);
}

void NpcSimpleController::driveBackward() {
  steer();
  if (!controller_) return;
  if (gear() == 0) {
    speedLaw(currentKmh, directives.maxReverseKmh, directives.maxThrottle, controller_->overrideGas,
             controller_->overrideBrake);
  } else if (currentKmh > kStandstillKmh) {
    controller_->overrideGas = 0.0f;
    controller_->overrideBrake = 1.0f;
  } else {
    controller_->gearTask = NpcCarController::GearTask::Reverse;
    if (drivetrain_) drivetrain_->setGear(0);
  }
}

void NpcSimpleController::hold() {
  if (!controller_) return;
  controller_->overrideGas = 0.0f;
  controller_->overrideBrake = 1.0f;
  controller_->overrideSteer = 0.0f;
}

void NpcSimpleController::park() {
  if (sound_) sound_->shutdown = true;
  hold();
  if (controller_) controller_->gearTask = NpcCarController::GearTask::Neutral;
}

void NpcSimpleController::targetNext() {
  int id = waypoints[targetedWaypoint] ? waypoints[targetedWaypoint]->autoID : targetedWaypoint;
  targetedWaypoint = std::min(id + 1, static_cast<int>(waypoints.size()) - 1);
}

void NpcSimpleController::checkArrival() {
  if (waypoints.empty()) return;
  NpcWaypoint* wp = waypoints[targetedWaypoint].get();
  if (!wp || wpDistCurrent > wp->collectRange) return;
  directives.maxKmh = wp->maxKmh;
  directives.maxReverseKmh = wp->maxReverseKmh;
  switch (wp->OnArrival) {
    case Orders::ForwardNext:
    case Orders::ReverseNext: {
      TaskCollection next = wp->OnArrival == Orders::ForwardNext ? TaskCollection::DriveFwd : TaskCollection::DriveRvs;
      if (task == next) {
        targetNext();
      } else if (switchPendingFor_ != targetedWaypoint) {
        switchPendingFor_ = targetedWaypoint;
        startRoutine(wpContinue(next, targetedWaypoint));
      }
      break;
    }
    case Orders::WaitBeforeForward:
    case Orders::WaitBeforeReverse:
      if (!waiting_) startRoutine(wpWait(wp->OnArrival == Orders::WaitBeforeForward));
      break;
    case Orders::WaitBlinkLeftFwd:
    case Orders::WaitBlinkRightFwd:
      if (!waiting_) {
        startRoutine(wpWait(true));
        startRoutine(blinkOverride(wp->OnArrival == Orders::WaitBlinkLeftFwd));
      }
      break;
    case Orders::FinishForwardLoop:
    case Orders::FinishReverseLoop:
      task = wp->OnArrival == Orders::FinishForwardLoop ? TaskCollection::DriveFwd : TaskCollection::DriveRvs;
      targetedWaypoint = 0;
      break;
    case Orders::FinishHold:
    case Orders::FinishPark:
      task = wp->OnArrival == Orders::FinishHold ? TaskCollection::Hold : TaskCollection::Park;
      ended_ = true;
      break;
    case Orders::FinishMakeStatic:
      startRoutine(makeStatic());
      ended_ = true;
      break;
    case Orders::FinishDestory:
      startRoutine(destoryWithRelated());
      ended_ = true;
      break;
  }
}

void NpcSimpleController::reactToContact() {
  if (!contacted || contactExecuted_) return;
  ended_ = true;
  contactExecuted_ = true;
  switch (onContact) {
    case ContactCollection::Hold:
    case ContactCollection::HoldBlink: task = TaskCollection::Hold; break;
    case ContactCollection::Park:
    case ContactCollection::ParkBlink: task = TaskCollection::Park; break;
    case ContactCollection::MakeStatic: startRoutine(makeStatic()); break;
    case ContactCollection::Destory: startRoutine(destoryWithRelated()); break;
    case ContactCollection::Ignore: break;
  }
}

engine::core::Routine NpcSimpleController::wpContinue(TaskCollection next, int waypoint) {
  co_await engine::core::waitSeconds(directives.fwdRvsSwitchTime);
  task = next;
  if (targetedWaypoint == waypoint) targetNext();
  if (switchPendingFor_ == waypoint) switchPendingFor_ = -1;
}

engine::core::Routine NpcSimpleController::wpWait(bool forwards) {
  waiting_ = true;
  task = TaskCollection::Hold;
  co_await engine::core::waitSeconds(waypoints[targetedWaypoint] ? waypoints[targetedWaypoint]->WaitTime : 0.0f);
  targetNext();
  task = forwards ? TaskCollection::DriveFwd : TaskCollection::DriveRvs;
  waiting_ = false;
}

engine::core::Routine NpcSimpleController::blinkOverride(bool left) {
  if (lights_) (left ? lights_->overrideBlinkLeft : lights_->overrideBlinkRight) = true;
  float wait = waypoints[targetedWaypoint] ? waypoints[targetedWaypoint]->WaitTime : 0.0f;
  co_await engine::core::waitSeconds(wait + kSignalExtraSeconds);
  if (lights_) {
    lights_->overrideBlinkLeft = false;
    lights_->overrideBlinkRight = false;
  }
}

engine::core::Routine NpcSimpleController::makeStatic() {
  while (!sound_ || sound_->engineState != EngineState::Off) {
    task = TaskCollection::Park;
    if (!sound_) break;
    co_await engine::core::nextFrame();
  }
  auto& car = gameObject();
  using engine::core::destroy;
  if (auto* axles = car.getComponent<engine::vehicle::Axles>()) {
    for (auto* w : axles->allWheels()) destroy(w);
    destroy(axles);
  }
  if (sound_) destroy(sound_.get());
  if (auto* sfx = transform().find("Sfx")) destroy(&sfx->gameObject());
  if (controller_) destroy(controller_.get());
  if (drivetrain_) destroy(drivetrain_.get());
  if (auto* d = car.getComponent<engine::vehicle::CarDynamics>()) destroy(d);
  if (auto* body = car.getComponent<engine::physics::Rigidbody>()) destroy(body);
  if (lights_) destroy(lights_.get());
  engine::core::Log::info("[NpcSimpleController]: " + car.name() + " said cya...");
  destroy(this);
}

engine::core::Routine NpcSimpleController::destoryWithRelated() {
  while (!sound_ || sound_->engineState != EngineState::Off) {
    task = TaskCollection::Park;
    if (!sound_) break;
    co_await engine::core::nextFrame();
  }
  if (WaypointGroup) engine::core::destroy(&WaypointGroup->gameObject());
  if (auto* root = transform().parent()) {
    engine::core::destroy(&root->gameObject());
  } else {
    engine::core::destroy(&gameObject());
  }
}

void NpcSimpleController::onCollisionEnter(const engine::physics::Collision& collision) {
  if (collision.contacts.empty() || !collision.contacts.front().otherCollider) return;
  auto* parent = collision.contacts.front().otherCollider->transform().parent();
  auto* grand = parent ? parent->parent() : nullptr;
  if (grand && grand->gameObject().name() == "Player") contacted = true;
}

std::string NpcSimpleController::debugText() const {
  auto oneDecimal = [](float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", mathf::roundHalfEven(v * 10.0f) / 10.0f);
    return std::string(text);
  };
  auto whole = [](float v) { return std::to_string(static_cast<int>(mathf::roundHalfEven(v))); };
  const NpcCarController* c = controller_.get();
  int g = gear();
  std::string gearText = g == 0 ? "R" : g == 1 ? "N" : std::to_string(g - 1);
  return "Steer: " + oneDecimal(c ? c->steering() : 0.0f) + " [Deviation: " + oneDecimal(deviation_) +
         "deg/s] \nGas: " + oneDecimal(c ? c->throttle() : 0.0f) + " Brake: " + oneDecimal(c ? c->brake() : 0.0f) +
         " [currentKmh: " + whole(currentKmh) + "kmh / " + whole(directives.maxKmh) + "kmh allowed]\n Gear: " + gearText +
         " Task: [" + taskName(task) + "]";
}

}  // namespace game::traffic
