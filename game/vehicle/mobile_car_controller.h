#pragma once
// The touch controls of the player car: a steering wheel drawn on screen, tilt steering or arrow
// buttons, the throttle, brake and reverse pedals, the camera buttons and the camera-spin area.
#include <memory>

#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector2.h"
#include "engine/gui/screen_texture.h"
#include "engine/input/touch.h"
#include "engine/render/texture.h"
#include "engine/vehicle/car_controller.h"

namespace game::ui {
class HudElement;
}

namespace game::vehicle {

class CameraController;
class CarBehavior;

class MobileCarController : public engine::vehicle::CarController {
 public:
  // One pedal or arrow button: the screen texture the finger presses.
  struct TouchButton {
    engine::core::Ref<engine::gui::ScreenTexture> texture;
  };
  // The on-screen steering wheel.
  struct MobileSteeringWheel {
    std::shared_ptr<engine::render::Texture> texture;
    float maximumAngle = 500.0f;    // degrees either way
    float wheelFreeSpeed = 500.0f;  // degrees per second back to the centre once released
    float size = 0.0f;              // pixels, set when the controller starts
    engine::core::Vector2 cornerOffset;  // pixels from the screen corner, set when it starts
    engine::core::Vector2 deltaPivot;    // rotation pivot offset from the wheel's centre
  };

  TouchButton throttleButton;
  TouchButton brakeButton;
  TouchButton reverseButton;
  TouchButton steerArrowLeft;
  TouchButton steerArrowRight;
  engine::core::Ref<ui::HudElement> camFar;
  engine::core::Ref<ui::HudElement> camTop;
  engine::core::Ref<ui::HudElement> camNear;
  engine::core::Ref<CameraController> cam;
  std::shared_ptr<engine::render::Texture> showSpinRect;
  MobileSteeringWheel steeringWheel;
  float wheelAngle = 0.0f;  // degrees, positive is anticlockwise on screen
  float wheelAngleConverted = 0.0f;
  bool wheelBeingHeld = false;
  engine::core::Rect wheelPosition;   // GUI pixels, from the top-left
  engine::core::Rect wheelTouchArea;  // GUI pixels, from the top-left
  engine::core::Vector2 wheelCenter;  // screen pixels, from the bottom-left
  float wheelTempAngle = 0.0f;
  int wheelTouchId = -1;
  bool wheelDraw = false;
  int inputType = 0;  // 0 wheel, 1 tilt, 2 arrows
  engine::core::Rect spinTouchArea;  // screen pixels
  bool enableControls = false;
  engine::core::Ref<CarBehavior> cb;
  // 1 while the touch controls drive or may, falling to 0 while keys or a gamepad drive.
  float touchFade = 1.0f;

  static void registerType();

  InputKind inputKind() const override { return InputKind::Mobile; }
  void GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch, bool& startEngine,
                int& targetGear) override;

  // Shows or hides the touch controls and switches them on or off; `pause` jumps the camera
  // buttons instead of sliding them.
  void hudVisibility(bool show, bool pause);
  void convertedWheelAngle();

  // Also fills the empty button and rig references from the scene.
  void awake() override;
  void start() override;
  void update() override;
  void onGUI() override;
  // How opaque the wheel is drawn now.
  float wheelAlpha() const;

  // Side of a touch button (b) and of the wheel, in pixels, for the size settings in use.
  static float buttonSide();
  static float wheelSide();

 private:
  struct Pedals {
    float throttle = 0.0f;
    float brake = 0.0f;
    bool shiftUp = false;
    bool shiftDown = false;
  };

  void findSceneControls();
  void tintButtons(float alpha);
  void setUpWheel();
  void showSpinArea();
  engine::core::Routine LateResize();
  float tiltSteering() const;
  void pressPedals(const engine::input::Touch& touch, Pedals& pedals, float& steer) const;
  void steerWheel(const engine::input::Touch& touch);
  void spinCamera(const engine::input::Touch& touch) const;
  void pressCameraButtons(const engine::input::Touch& touch) const;
  void returnWheel();
  static bool pressed(const TouchButton& button, engine::core::Vector2 at);
  float fingerAngle(engine::core::Vector2 at) const;
};

}  // namespace game::vehicle
