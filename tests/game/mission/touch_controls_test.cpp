// The touch controls of the generated car park's mission while keys drive: they fade out (the
// wheel to a shadow that turns with the car's steering) and the first click hands the car back to
// them and acts in that same frame.
#include <gtest/gtest.h>

#include "engine/gui/screen_texture.h"
#include "engine/input/input.h"
#include "engine/vehicle/car_dynamics.h"
#include "game/ui/hud_element.h"
#include "game/vehicle/camera_controller.h"
#include "game/vehicle/mobile_car_controller.h"
#include "mission_fixture.h"

namespace {

using engine::core::GameObject;
using engine::input::Input;
using engine::input::KeyCode;
using engine::vehicle::ControllerSelection;
using game::vehicle::CameraController;

class TouchControlsTest : public parking::testing::MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    select(1, 0, 2, 1);
    loadCarpark();
    runCountdown();
    runFor(4.0f);  // the opening shot
    touch_ = level().hudControl.get();
    ASSERT_NE(touch_, nullptr);
    ASSERT_NE(touch_->throttleButton.texture.get(), nullptr);
  }
  engine::vehicle::CarDynamics& dynamics() { return *touch_->getComponent<engine::vehicle::CarDynamics>(); }
  float pedalAlpha() const { return touch_->throttleButton.texture->color.a; }

  game::vehicle::MobileCarController* touch_ = nullptr;
};

TEST_F(TouchControlsTest, KeysFadeTheControlsAndTheFirstClickActs) {
  EXPECT_NEAR(pedalAlpha(), 0.4f, 1e-4f);
  EXPECT_NEAR(touch_->wheelAlpha(), 1.0f, 1e-4f);
  Input::injectKey(KeyCode::RightArrow, true);
  runFor(1.0f);
  EXPECT_EQ(dynamics().controller, ControllerSelection::Axis);
  EXPECT_NEAR(pedalAlpha(), 0.0f, 1e-4f);
  EXPECT_NEAR(touch_->wheelAlpha(), 0.2f, 1e-4f);
  // The wheel shows the car's steering: turning right is clockwise, a negative angle.
  const float steering = dynamics().activeController()->steering();
  EXPECT_GT(steering, 0.2f);
  EXPECT_NEAR(touch_->wheelAngle, -steering * touch_->steeringWheel.maximumAngle, 1.0f);
  Input::injectKey(KeyCode::RightArrow, false);
  step();

  auto* rig = GameObject::find("/cam")->getComponent<CameraController>();
  ASSERT_NE(touch_->camTop.get(), nullptr);
  ASSERT_NE(rig->ViewMode, CameraController::ViewModes::Top);
  const auto* top = touch_->camTop->gameObject().getComponent<engine::gui::ScreenTexture>();
  Input::injectMouseButton(0, true, top->getScreenRect().center());
  step();
  EXPECT_EQ(dynamics().controller, ControllerSelection::Mobile);
  EXPECT_EQ(rig->ViewMode, CameraController::ViewModes::Top) << "the click that handed the car back";
  Input::injectMouseButton(0, false, top->getScreenRect().center());
  runFor(0.5f);
  EXPECT_NEAR(pedalAlpha(), 0.4f, 1e-4f);
  EXPECT_NEAR(touch_->wheelAlpha(), 1.0f, 1e-4f);
}

}  // namespace
