/*
 * Reads named axes and buttons and turns them into pedals, steering, starter and target gear for
 * the car, and moves the camera rig along the way. GetInput is the driving entry: it reads the raw
 * axes, scales the throttle by the car behaviour, passes the steering through keySteering_,
 * reshapes the pedals, then handles the camera and the gear. The car behaviour and the touch area
 * are set in start, while the rig is looked up whenever it is needed and still unknown.
 */
#include "game/vehicle/axis_car_controller.h"

#include <array>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/vehicle/drivetrain.h"
#include "game/vehicle/camera_controller.h"
#include "game/vehicle/car_behavior.h"

namespace game::vehicle {

using engine::input::Input;
using engine::input::KeyCode;
namespace mathf = engine::core::mathf;

namespace {

// The cap is reached at 1.5 units of mouse movement, since each unit counts 10 degrees.
constexpr float kMaxSpinPerFrame = 15.0f;  // degrees of camera yaw
constexpr float kMouseSpin = 10.0f;        // degrees per unit of "Mouse X"

// The H-shifter's gate, by gear number: reverse, neutral, first ... sixth.
constexpr std::array<const char*, 8> kGateButtons{"reverse", "neutral", "first", "second",
                                                  "third", "fourth", "fifth", "sixth"};

}  // namespace

// The touch area is registered as well, but start overwrites it from the screen size.
void AxisCarController::registerType() {
  engine::core::registerComponent<AxisCarController>("AxisCarController")
      .field("disableCBC", &AxisCarController::disableCBC)
      .field("throttleAxis", &AxisCarController::throttleAxis)
      .field("brakeAxis", &AxisCarController::brakeAxis)
      .field("steerAxis", &AxisCarController::steerAxis)
      .field("handbrakeAxis", &AxisCarController::handbrakeAxis)
      .field("clutchAxis", &AxisCarController::clutchAxis)
      .field("shiftUpButton", &AxisCarController::shiftUpButton)
      .field("shiftDownButton", &AxisCarController::shiftDownButton)
      .field("startEngineButton", &AxisCarController::startEngineButton)
      .field("normalizeThrottleInput", &AxisCarController::normalizeThrottleInput)
      .field("exponentialThrottleInput", &AxisCarController::exponentialThrottleInput)
      .field("normalizeBrakesInput", &AxisCarController::normalizeBrakesInput)
      .field("exponentialBrakesInput", &AxisCarController::exponentialBrakesInput)
      .field("normalizeClutchInput", &AxisCarController::normalizeClutchInput)
      .field("exponentialClutchInput", &AxisCarController::exponentialClutchInput)
      .field("camControl", &AxisCarController::camControl)
      .field("spinTouchArea", &AxisCarController::spinTouchArea_);
}

// A car made from a template at run time cannot hold a reference into the scene: without one,
// the rig is the one on the scene's root object "cam".
CameraController* AxisCarController::rig() {
  // A rig once found is kept; while there is none, every call searches again, so a rig created
  // later is still picked up.
  if (!camControl) {
    if (auto* go = engine::core::GameObject::find("/cam")) camControl = go->getComponent<CameraController>();
  }
  return camControl.get();
}

void AxisCarController::start() {
  cb_ = getComponent<CarBehavior>();
  rig();
  float w = static_cast<float>(engine::core::Screen::width());
  float h = static_cast<float>(engine::core::Screen::height());
  // The middle of the screen, a quarter of its width and half its height: at 1280 by 720 it starts
  // at (480, 180) and measures 320 by 360. It is computed once and does not follow a later change
  // of screen size.
  spinTouchArea_ = engine::core::Rect(0.375f * w, 0.25f * h, 0.25f * w, 0.5f * h);
}

void AxisCarController::GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch,
                                 bool& startEngine, int& targetGear) {
  throttle = Input::getAxisRaw(throttleAxis);
  if (!disableCBC && cb_) throttle *= cb_->overrideThrottle;
  brake = Input::getAxisRaw(brakeAxis);
  // The factor 3.6 turns metres per second into km/h.
  steer = keySteering_.update(Input::getAxisRaw(steerAxis), speed() * 3.6f, engine::core::Time::deltaTime());
  handbrake = Input::getAxisRaw(handbrakeAxis);
  clutch = Input::getAxisRaw(clutchAxis);
  throttle = shape(throttle, normalizeThrottleInput, exponentialThrottleInput);
  brake = shape(brake, normalizeBrakesInput, exponentialBrakesInput);
  clutch = shape(clutch, normalizeClutchInput, exponentialClutchInput);
  startEngine = Input::getButton(startEngineButton);
  steerCamera();
  targetGear = chooseGear();
}

// A normalized axis maps -1..1 onto 0..1; an exponential one gives finer control near rest.
float AxisCarController::shape(float value, bool normalize, bool exponential) {
  // Normalizing has to come before squaring: a pedal at rest on -1 becomes 0, and one halfway at 0
  // becomes 0.5 and then 0.25.
  if (normalize) value = (value + 1.0f) * 0.5f;
  if (exponential) value *= value;
  return value;
}

void AxisCarController::steerCamera() {
  CameraController* rig = this->rig();
  if (!rig) return;
  if (Input::getMouseButton(0) && spinTouchArea_.contains(Input::mousePosition())) {
    rig->yawAngle += mathf::clamp(Input::getAxis("Mouse X") * kMouseSpin, -kMaxSpinPerFrame, kMaxSpinPerFrame);
  }
  // The keys come after the mouse spin, so a view key pressed in the same frame still resets the
  // yaw to 0.
  cameraKeys();
}

// Also while another driver has the car and this controller never started.
void AxisCarController::cameraKeys() {
  CameraController* rig = this->rig();
  if (!rig) return;
  using Mode = CameraController::ViewModes;
  // The three tests are independent, so with several keys in one frame the last one wins: F over
  // T, T over R.
  if (Input::getKeyDown(KeyCode::R)) {
    rig->yawAngle = 0.0f;
    rig->ViewMode = Mode::Far;
  }
  if (Input::getKeyDown(KeyCode::T)) {
    rig->ViewMode = Mode::Top;
    rig->yawAngle = 0.0f;
  }
  if (Input::getKeyDown(KeyCode::F)) {
    rig->ViewMode = Mode::Near;
    rig->yawAngle = 0.0f;
  }
}

// Gears are counted from 0 for reverse and 1 for neutral, so first gear is 2. The result is not
// limited to the gears the car has.
int AxisCarController::chooseGear() const {
  int target = gear();
  if (Input::getButtonDown(shiftUpButton)) target += 1;
  if (Input::getButtonDown(shiftDownButton)) target -= 1;
  engine::vehicle::Drivetrain* d = drivetrain();
  // With an H-shifter the gate alone decides, and the shift up and down buttons have no effect.
  if (!d || !d->shifter) return target;
  // The array index is the gear number, so the order of kGateButtons must not change. If several
  // gates report at once, the lowest gear wins.
  for (size_t g = 0; g < kGateButtons.size(); ++g) {
    if (Input::getButton(kGateButtons[g])) return static_cast<int>(g);
  }
  // No gate engaged means the lever stands in neutral.
  return 1;
}

}  // namespace game::vehicle
