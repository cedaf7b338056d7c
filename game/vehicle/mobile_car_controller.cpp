/*
 * Turns fingers and device tilt into pedals, steering and gear requests, and also spins the camera
 * and draws the steering wheel. The controls are found in awake and laid out in start; after that
 * each GetInput call walks the current touches, while update fades the controls and onGUI paints
 * the wheel. The touches, the spin back to the middle and the key driver's steering all write the
 * same wheelAngle, in degrees and positive to the left. enableControls, set by hudVisibility,
 * decides whether touches act at all.
 */
#include "game/vehicle/mobile_car_controller.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/gui/gui.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/input/input.h"
#include "game/data/io.h"
#include "game/ui/hud_element.h"
#include "game/vehicle/camera_controller.h"
#include "game/vehicle/car_behavior.h"

namespace game::vehicle {

using engine::core::Rect;
using engine::core::Vector2;
using engine::input::Touch;
using engine::input::TouchPhase;
namespace mathf = engine::core::mathf;

namespace {

constexpr float kWheelDeadRadius = 20.0f;  // pixels around the centre where the finger turns nothing
constexpr float kMaxSpinPerFrame = 15.0f;  // pixels, and so degrees of camera yaw
constexpr float kCornerMargin = 25.0f;     // pixels at size multiplier 1
constexpr float kButtonAlpha = 0.4f;       // the pedals' tint alpha while they show
constexpr float kTouchFadeSeconds = 0.4f;  // the touch controls fade out and back in this long
constexpr float kWheelShadow = 0.2f;       // the wheel's opacity while keys drive
// Top-level objects of the scene: a car may carry children of the same names.
constexpr const char* kTouchControls = "/TouchControls";
constexpr const char* kCameraObject = "/cam";

bool lifted(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

float screenWidth() { return static_cast<float>(engine::core::Screen::width()); }
float screenHeight() { return static_cast<float>(engine::core::Screen::height()); }

// Size steps grow with the screen: a whole number of pixels per step.
float sizeStep() { return std::floor(data::IO::Settings::SizeMul() * 6.0f); }

// A missing element, or one without a texture, counts as not hit.
bool hits(const engine::core::Ref<ui::HudElement>& element, Vector2 at) {
  if (!element) return false;
  auto* texture = element->gameObject().getComponent<engine::gui::ScreenTexture>();
  return texture && texture->hitTest(at);
}

}  // namespace

void MobileCarController::registerType() {
  using namespace engine::core;
  registerStruct<TouchButton>("MobileCarController/TouchButton").field("texture", &TouchButton::texture);
  registerStruct<MobileSteeringWheel>("MobileCarController/MobileSteeringWheel")
      .field("texture", &MobileSteeringWheel::texture)
      .field("maximumAngle", &MobileSteeringWheel::maximumAngle)
      .field("wheelFreeSpeed", &MobileSteeringWheel::wheelFreeSpeed)
      .field("size", &MobileSteeringWheel::size)
      .field("cornerOffset", &MobileSteeringWheel::cornerOffset)
      .field("deltaPivot", &MobileSteeringWheel::deltaPivot);
  registerComponent<MobileCarController>("MobileCarController")
      .field("throttleButton", &MobileCarController::throttleButton)
      .field("brakeButton", &MobileCarController::brakeButton)
      .field("reverseButton", &MobileCarController::reverseButton)
      .field("steerArrowLeft", &MobileCarController::steerArrowLeft)
      .field("steerArrowRight", &MobileCarController::steerArrowRight)
      .field("camFar", &MobileCarController::camFar)
      .field("camTop", &MobileCarController::camTop)
      .field("camNear", &MobileCarController::camNear)
      .field("cam", &MobileCarController::cam)
      .field("showSpinRect", &MobileCarController::showSpinRect)
      .field("steeringWheel", &MobileCarController::steeringWheel)
      .field("wheelAngle", &MobileCarController::wheelAngle)
      .field("wheelAngleConverted", &MobileCarController::wheelAngleConverted)
      .field("wheelBeingHeld", &MobileCarController::wheelBeingHeld)
      .field("wheelPosition", &MobileCarController::wheelPosition)
      .field("wheelTouchArea", &MobileCarController::wheelTouchArea)
      .field("wheelCenter", &MobileCarController::wheelCenter)
      .field("wheelTempAngle", &MobileCarController::wheelTempAngle)
      .field("wheelTouchId", &MobileCarController::wheelTouchId)
      .field("wheelDraw", &MobileCarController::wheelDraw)
      .field("inputType", &MobileCarController::inputType)
      .field("spinTouchArea", &MobileCarController::spinTouchArea)
      .field("enableControls", &MobileCarController::enableControls)
      .field("cb", &MobileCarController::cb);
}

// Side in pixels: with SizeMul 1.5 and a button setting of 2 this is floor(168) + 9 * 2 = 186.
float MobileCarController::buttonSide() {
  return std::floor(data::IO::Settings::SizeMul() * 112.0f) + sizeStep() * data::IO::Settings::ControlButtonSize();
}

float MobileCarController::wheelSide() {
  return data::IO::Settings::SizeMul() * 240.0f + sizeStep() * data::IO::Settings::ControlWheelSize();
}

// The input type and the scene's controls are known from the moment the car exists: the level
// run may hide the controls before they start.
void MobileCarController::awake() {
  // 0 steers with the wheel, 1 by tilting the device, 2 with the two arrows.
  inputType = data::IO::Settings::InputHud();
  findSceneControls();
}

// A car made from a template at run time cannot hold references into the scene: the buttons it
// lacks are the children of "TouchControls" named like its fields, the rig the one on "cam".
void MobileCarController::findSceneControls() {
  using engine::core::GameObject;
  auto child = [](const char* name) { return GameObject::find(std::string(kTouchControls) + "/" + name); };
  const std::pair<TouchButton*, const char*> buttons[] = {{&throttleButton, "throttleButton"},
                                                          {&brakeButton, "brakeButton"},
                                                          {&reverseButton, "reverseButton"},
                                                          {&steerArrowLeft, "steerArrowLeft"},
                                                          {&steerArrowRight, "steerArrowRight"}};
  for (const auto& [button, name] : buttons) {
    // A texture that is already set wins over the scene's button of that name.
    if (button->texture) continue;
    if (GameObject* go = child(name)) button->texture = go->getComponent<engine::gui::ScreenTexture>();
  }
  const std::pair<engine::core::Ref<ui::HudElement>*, const char*> cameraButtons[] = {
      {&camFar, "camFar"}, {&camTop, "camTop"}, {&camNear, "camNear"}};
  for (const auto& [button, name] : cameraButtons) {
    if (*button) continue;
    if (GameObject* go = child(name)) *button = go->getComponent<ui::HudElement>();
  }
  if (!cam) {
    if (GameObject* go = GameObject::find(kCameraObject)) cam = go->getComponent<CameraController>();
  }
}

void MobileCarController::start() {
  cb = getComponent<CarBehavior>();
  float w = screenWidth();
  float h = screenHeight();
  // The middle quarter of the width and the top third of the height, in touch coordinates, which
  // count up from the bottom. On a 1200 by 900 screen it spans x 450 to 750 and y 600 to 900.
  spinTouchArea = Rect(0.375f * w, h - h / 3.0f, 0.25f * w, h / 3.0f);
  if (showSpinRect) showSpinArea();
  if (inputType == 0) setUpWheel();
  // The arrows serve input type 2 alone. Later uses check the texture reference before they touch
  // an arrow.
  if (inputType == 0 || inputType == 1) {
    for (TouchButton* arrow : {&steerArrowLeft, &steerArrowRight}) {
      if (arrow->texture) engine::core::destroy(&arrow->texture->gameObject());
    }
  }
  startRoutine(LateResize());
}

void MobileCarController::showSpinArea() {
  auto* go = engine::core::GameObject::create("showSpin");
  auto* texture = go->addComponent<engine::gui::ScreenTexture>();
  texture->texture = showSpinRect;
  go->transform().setLocalScale({0.0f, 0.0f, 1.0f});
  texture->pixelInset = spinTouchArea;
}

void MobileCarController::setUpWheel() {
  float mul = data::IO::Settings::SizeMul();
  float w = screenWidth();
  float h = screenHeight();
  MobileSteeringWheel& wheel = steeringWheel;
  wheel.size = wheelSide();
  wheel.cornerOffset = {kCornerMargin * mul, kCornerMargin * mul};
  // The mirrored layout puts the wheel at the right edge: 1200 wide with a 240 wheel and
  // multiplier 1 gives x = 935 instead of 25.
  if (data::IO::Settings::MirrorHud() != 0) wheel.cornerOffset.x = w - wheel.size - kCornerMargin * mul;
  wheelBeingHeld = false;
  // This rectangle is in GUI coordinates, which count down from the top, while the centre below is
  // in touch coordinates, which count up. At height 900, size 240 and margin 25 the rectangle
  // starts at y = 635, and the centre lies at 900 - 635 - 120 = 145. Mixing the two would measure
  // finger angles around the wrong point.
  wheelPosition = Rect(wheel.cornerOffset.x, h - wheel.size - wheel.cornerOffset.y, wheel.size, wheel.size);
  wheelCenter = {wheelPosition.x + wheelPosition.width / 2.0f, h - wheelPosition.y - wheelPosition.height / 2.0f};
  wheelAngle = 0.0f;
  // Grabbing works a little outside the picture too: a 240 pixel wheel gets a 336 pixel square, 48
  // more on each side.
  float side = 1.4f * wheel.size;
  Vector2 c = wheelPosition.center();
  wheelTouchArea = Rect(c.x - side / 2.0f, c.y - side / 2.0f, side, side);
}

engine::core::Routine MobileCarController::LateResize() {
  // Read before the wait, so a size setting changed during that second has no effect on this
  // resize.
  float b = buttonSide();
  co_await engine::core::waitSeconds(1.0f);
  for (TouchButton* button : {&throttleButton, &brakeButton, &reverseButton, &steerArrowLeft, &steerArrowRight}) {
    // An inset from minus half to plus half the side keeps the button centred on its own position.
    if (button->texture) button->texture->pixelInset = Rect(-b / 2.0f, -b / 2.0f, b, b);
  }
}

// All touches add to one Pedals value, so several fingers can work at once. The wheel's steering
// is taken before the touches are walked, so a drag in this call reaches the car at the next one;
// the arrows set steer within the same call.
void MobileCarController::GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch,
                                   bool& startEngine, int& targetGear) {
  clutch = 0.0f;
  startEngine = false;
  steer = 0.0f;
  if (inputType == 0) {
    convertedWheelAngle();
    steer = wheelAngleConverted;
  } else if (inputType == 1) {
    steer = enableControls ? tiltSteering() : 0.0f;
  }
  handbrake = 0.0f;
  Pedals pedals;
  for (const Touch& touch : engine::input::Input::touches()) {
    if (enableControls) {
      if (!lifted(touch)) pressPedals(touch, pedals, steer);
      if (inputType == 0) steerWheel(touch);
      spinCamera(touch);
      if (touch.phase == TouchPhase::Began) pressCameraButtons(touch);
    }
    // Stays outside the enableControls check: a finger lifted while the controls are hidden must
    // still let go of the wheel, or it would stay held and never turn back.
    if (lifted(touch) && touch.fingerId == wheelTouchId) {
      wheelBeingHeld = false;
      wheelTouchId = -1;
    }
  }
  throttle = pedals.throttle;
  brake = pedals.brake;
  targetGear = gear();
  // Both requests together cancel out. That happens in gear 1 at a speed of 1 or less with both
  // pedals touched.
  if (pedals.shiftUp != pedals.shiftDown) targetGear += pedals.shiftUp ? 1 : -1;
  // Comes after the touches, so a wheel released in this call starts back at once.
  if (inputType == 0) returnWheel();
}

// Tilt beyond a small dead zone steers with a curve: gentle near the middle, saturating past
// about 0.6 g.
float MobileCarController::tiltSteering() const {
  float a = engine::input::Input::acceleration().x;
  if (a < -0.025f) {
    a = mathf::clamp(a, -1.0f, -0.025f);
  } else if (a > 0.025f) {
    a = mathf::clamp(a, 0.025f, 1.0f);
  } else {
    return 0.0f;
  }
  // A tilt of 0.25 gives 0.125 * 2.5, about 0.31. A full 1.0 gives 2.5, so the result can go
  // beyond the range of -1 to 1.
  return mathf::sign(a) * std::pow(std::fabs(a), 1.5f) * 2.5f;
}

// The throttle pedal brakes a car rolling backwards and shifts up out of reverse and neutral
// before it drives; the reverse pedal does the same the other way.
void MobileCarController::pressPedals(const Touch& touch, Pedals& pedals, float& steer) const {
  // Gear 0 is reverse, 1 neutral and 2 the first forward gear. Each call asks for at most one
  // step, so getting from reverse to first takes at least two.
  const int g = gear();
  const float v = speed();
  const float full = cb ? cb->overrideThrottle : 1.0f;
  Vector2 at = touch.position;
  if (pressed(throttleButton, at)) {
    // In reverse at speed 5 the pedal brakes. Once the speed is down to 1 it asks for gear 1, then
    // gear 2, and from there it gives throttle.
    if (g <= 0 && v > 1.0f) {
      pedals.brake = 1.0f;
    } else if (g < 2) {
      pedals.shiftUp = true;
    } else {
      pedals.throttle = full;
    }
  }
  if (pressed(brakeButton, at)) pedals.brake = 1.0f;
  if (pressed(reverseButton, at)) {
    // In gear 3 at speed 5 this brakes; from speed 1 down it asks for gears 2, 1 and 0 in turn,
    // and in gear 0 it gives throttle to back up. The order matters, because the shift test would
    // also match a forward gear at speed 1.5.
    if (g >= 1 && v > 1.0f) {
      pedals.brake = 1.0f;
    } else if (g != 0 && v < 2.0f) {
      pedals.shiftDown = true;
    } else if (g == 0) {
      pedals.throttle = full;
    }
  }
  // With no finger on an arrow, steer keeps the 0 it was given. Where both are hit by the same
  // finger, the right one wins.
  if (inputType == 2) {
    if (pressed(steerArrowLeft, at)) steer = -1.0f;
    if (pressed(steerArrowRight, at)) steer = 1.0f;
  }
}

void MobileCarController::steerWheel(const Touch& touch) {
  Vector2 gui(touch.position.x, screenHeight() - touch.position.y);
  // A new finger in the area takes the wheel over even while another holds it. Storing its angle
  // first makes the first difference 0, so the wheel doesn't jump to the finger.
  if (touch.phase == TouchPhase::Began && wheelTouchArea.contains(gui)) {
    wheelTempAngle = fingerAngle(touch.position);
    wheelTouchId = touch.fingerId;
    wheelBeingHeld = true;
  }
  if (!wheelBeingHeld || touch.fingerId != wheelTouchId) return;
  float a = fingerAngle(touch.position);
  // Near the centre the angle jumps with tiny moves: leave the wheel alone there, but follow
  // the finger so that leaving the circle causes no jump.
  if (Vector2::distance(touch.position, wheelCenter) > kWheelDeadRadius) {
    float diff = a - wheelTempAngle;
    // The finger's angle is measured from straight up and grows downwards on both sides, so the
    // sign depends on the side. On the right, going from 30 to 50 degrees takes 20 off wheelAngle,
    // a turn to the right; on the left, going from 50 to 30 does the same.
    wheelAngle += touch.position.x > wheelCenter.x ? -diff : diff;
  }
  float limit = steeringWheel.maximumAngle;
  wheelAngle = mathf::clamp(wheelAngle, -limit, limit);
  // Stored even when the clamp held the wheel back, so a finger that went past the limit turns the
  // wheel as soon as it reverses.
  wheelTempAngle = a;
}

void MobileCarController::spinCamera(const Touch& touch) const {
  if (!cam || lifted(touch) || !spinTouchArea.contains(touch.position)) return;
  // A finger that holds the wheel may wander into this area without turning the camera. GetInput
  // runs steerWheel first, so the id is already current here.
  if (touch.fingerId == wheelTouchId) return;
  cam->yawAngle += mathf::clamp(touch.deltaPosition.x, -kMaxSpinPerFrame, kMaxSpinPerFrame);
}

void MobileCarController::pressCameraButtons(const Touch& touch) const {
  if (!cam) return;
  using Mode = CameraController::ViewModes;
  if (hits(camFar, touch.position)) {
    cam->ViewMode = Mode::Far;
    cam->yawAngle = 0.0f;
  }
  if (hits(camTop, touch.position)) {
    cam->ViewMode = Mode::Top;
    cam->yawAngle = 0.0f;
  }
  if (hits(camNear, touch.position)) {
    cam->ViewMode = Mode::Near;
    cam->yawAngle = 0.0f;
  }
}

void MobileCarController::returnWheel() {
  if (wheelBeingHeld || mathf::approximately(wheelAngle, 0.0f)) return;
  float step = steeringWheel.wheelFreeSpeed * engine::core::Time::deltaTime();
  // A step larger than what is left ends at exactly 0, otherwise the wheel would swing back and
  // forth around the middle. With a step of 4, an angle of 3 becomes 0 and -10 becomes -6.
  if (std::fabs(step) > std::fabs(wheelAngle)) {
    wheelAngle = 0.0f;
  } else {
    wheelAngle -= mathf::sign(wheelAngle) * step;
  }
}

void MobileCarController::convertedWheelAngle() {
  float limit = steeringWheel.maximumAngle;
  // Scales to -1..1 and flips the sign, as steering counts positive to the right: at a limit of
  // 200, an angle of 100 gives 200 / -400 = -0.5. A limit of 0 steers straight instead of dividing
  // by zero.
  wheelAngleConverted = limit != 0.0f ? wheelAngle * 2.0f / (-limit - limit) : 0.0f;
}

// While keys or a gamepad drive, the pedals fade out and the wheel to a shadow that turns with
// the car's steering; they come back at the first touch, which the switch hands to them.
void MobileCarController::update() {
  engine::vehicle::CarDynamics* car = dynamics();
  const bool keysDrive = car && car->controller == engine::vehicle::ControllerSelection::Axis;
  const float dt = engine::core::Time::deltaTime();
  // A full fade takes kTouchFadeSeconds, so 0.1 seconds move it by a quarter.
  touchFade = mathf::moveTowards(touchFade, keysDrive ? 0.0f : 1.0f, dt / kTouchFadeSeconds);
  // The reverse of convertedWheelAngle: steering 0.5 at a limit of 200 becomes -100. When touch
  // takes over, the wheel starts from where the keys left it.
  if (keysDrive && car->activeController()) wheelAngle = -car->activeController()->steering() * steeringWheel.maximumAngle;
  // Skipped while the controls are hidden, or it would undo the zero alpha that hudVisibility gave
  // the pedals.
  if (enableControls) tintButtons(kButtonAlpha * touchFade);
}

void MobileCarController::tintButtons(float alpha) {
  engine::core::Color c(0.5f, 0.5f, 0.5f, alpha);
  auto tint = [&c](TouchButton& b) {
    if (b.texture) b.texture->color = c;
  };
  if (inputType == 2) {
    tint(steerArrowLeft);
    tint(steerArrowRight);
  }
  tint(reverseButton);
  tint(brakeButton);
  tint(throttleButton);
}

// Runs from 0.2 at fade 0 through 0.6 at 0.5 to 1 when fully shown.
float MobileCarController::wheelAlpha() const { return kWheelShadow + (1.0f - kWheelShadow) * touchFade; }

// Tints, camera buttons, wheel and touch handling switch together, so a hidden control can't be
// pressed. With pause the camera buttons change at once instead of blending. An input type outside
// 0 to 2 leaves everything as it was.
void MobileCarController::hudVisibility(bool show, bool pause) {
  if (inputType < 0 || inputType > 2) return;
  tintButtons(show ? kButtonAlpha * touchFade : 0.0f);
  for (const engine::core::Ref<ui::HudElement>& button : {camFar, camTop, camNear}) {
    if (!button) continue;
    if (pause) {
      button->blendInstant(show);
    } else {
      button->blend(show);
    }
  }
  if (inputType == 0) wheelDraw = show;
  enableControls = show;
}

void MobileCarController::onGUI() {
  if (inputType != 0 || !wheelDraw || !steeringWheel.texture) return;
  using engine::gui::Gui;
  // Matrix and colour are shared by all GUI drawing, so both are put back below; otherwise
  // whatever is drawn next would be rotated and faded too.
  engine::core::Matrix4x4 saved = Gui::matrix;
  const engine::core::Color savedColour = Gui::color;
  Gui::color.a = savedColour.a * wheelAlpha();
  // The minus turns the picture the way the finger went, since wheelAngle is positive to the left.
  // deltaPivot shifts the turning point away from the rectangle's centre.
  Gui::rotateAroundPivot(-wheelAngle, wheelPosition.center() + steeringWheel.deltaPivot);
  Gui::drawTexture(wheelPosition, steeringWheel.texture);
  Gui::matrix = saved;
  Gui::color = savedColour;
}

// A button that is missing, destroyed or disabled is never pressed.
bool MobileCarController::pressed(const TouchButton& button, Vector2 at) {
  return button.texture && button.texture->isActiveAndEnabled() && button.texture->hitTest(at);
}

float MobileCarController::fingerAngle(Vector2 at) const { return Vector2::angle(Vector2::up(), at - wheelCenter); }

}  // namespace game::vehicle
