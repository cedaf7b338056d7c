/*
 * Drives the test car as a state machine that GetInput moves on. Each call logs a phase that has
 * just begun, adds the frame time to phaseTime_, gets the pedals from drive() and then works out
 * the gear. drive() tests for the end of the phase but still returns that phase's pedals, so the
 * next phase takes hold on the following call.
 */
#include "app/demos/drive_test_driver.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/vehicle/drivetrain.h"

namespace parking::app::demos {

using namespace engine;
using namespace engine::vehicle;
namespace {

const char* nameOf(DriveTestDriver::Phase p) {
  switch (p) {
    case DriveTestDriver::Phase::PullAway: return "pull away to cruising speed";
    case DriveTestDriver::Phase::Brake: return "brake to a stop";
    case DriveTestDriver::Phase::Reverse: return "back up";
    case DriveTestDriver::Phase::StopReverse: return "stop";
    case DriveTestDriver::Phase::Climb: return "drive up the ramp";
    case DriveTestDriver::Phase::Hold: return "hold on the ramp with the brake";
    case DriveTestDriver::Phase::RollBack: return "roll back down";
    case DriveTestDriver::Phase::Circle: return "full-lock circle";
    case DriveTestDriver::Phase::Done: return "done";
  }
  return "";
}

}  // namespace

void DriveTestDriver::registerType() {
  core::registerComponent<DriveTestDriver>("DriveTestDriver")
      .field("cruiseKmh", &DriveTestDriver::cruiseKmh)
      .field("reverseSeconds", &DriveTestDriver::reverseSeconds)
      .field("holdSeconds", &DriveTestDriver::holdSeconds)
      .field("holdHeight", &DriveTestDriver::holdHeight)
      .field("circleSeconds", &DriveTestDriver::circleSeconds);
}

// Phase changes go through here, so that the time tests count from the phase's own start and its
// name is logged once.
void DriveTestDriver::enter(Phase next) {
  phase_ = next;
  phaseTime_ = 0.0f;
  announced_ = false;
}

// In m/s, so 0.18 km/h: a car that still creeps a little counts as standing.
bool DriveTestDriver::stopped() const { return speed() < 0.05f; }

DriveTestDriver::Pedals DriveTestDriver::drive() {
  float kmh = speed() * 3.6f;
  float height = transform().position().y;
  switch (phase_) {
    case Phase::PullAway:
      if (kmh >= cruiseKmh) enter(Phase::Brake);
      return {1.0f, 0.0f, 0.0f, true};
    case Phase::Brake:
      if (stopped() && phaseTime_ > 0.5f) enter(Phase::Reverse);
      return {0.0f, 1.0f, 0.0f, true};
    case Phase::Reverse:
      if (phaseTime_ > reverseSeconds) enter(Phase::StopReverse);
      // Gear 0 is reverse, 1 neutral and 2 first. Throttle waits for reverse, since in first it
      // would push the car forwards and end the standstill that the shift needs.
      return {gear() == 0 ? 0.4f : 0.0f, 0.0f, 0.0f, false};
    case Phase::StopReverse:
      if (stopped() && phaseTime_ > 0.5f) enter(Phase::Climb);
      return {0.0f, 1.0f, 0.0f, false};
    case Phase::Climb:
      if (height >= holdHeight) enter(Phase::Hold);
      // Cutting the throttle at 15 km/h and giving it again below keeps the climb slow.
      return {kmh < 15.0f ? 0.6f : 0.0f, 0.0f, 0.0f, true};
    case Phase::Hold:
      if (phaseTime_ > holdSeconds) enter(Phase::RollBack);
      return {0.0f, 1.0f, 0.0f, true};
    case Phase::RollBack:
      // Down the slope on the brake's edge, then to a stop on the flat.
      if (height < 0.05f && stopped() && phaseTime_ > 1.0f) enter(Phase::Circle);
      return {0.0f, kmh > 12.0f || height < 0.05f ? 0.5f : 0.0f, 0.0f, true};
    case Phase::Circle:
      if (phaseTime_ > circleSeconds) enter(Phase::Done);
      return {kmh < 8.0f ? 0.3f : 0.0f, 0.0f, 1.0f, true};
    case Phase::Done:
      // The last phase: the brake stays on for the rest of the run.
      return {0.0f, 1.0f, 0.0f, true};
  }
  return {};
}

void DriveTestDriver::GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch,
                               bool& startEngine, int& targetGear) {
  if (!announced_) {
    core::Log::info(std::string("[DriveTest]: ") + nameOf(phase_));
    announced_ = true;
  }
  // Expects one call per frame; a second call would count the frame's time twice.
  phaseTime_ += core::Time::deltaTime();
  Pedals p = drive();
  throttle = p.throttle;
  brake = p.brake;
  steer = p.steer;
  handbrake = 0.0f;
  clutch = 0.0f;
  startEngine = false;
  // Into first gear or reverse the way a driver does, one gear at a time, at standstill.
  int g = gear();
  // From first to reverse takes two requests, 2 to 1 and then 1 to 0. Otherwise targetGear keeps
  // the value the caller passed in.
  if (p.forward && g < 2 && stopped()) targetGear = g + 1;
  if (!p.forward && g > 0 && stopped()) targetGear = g - 1;
}

}  // namespace parking::app::demos
