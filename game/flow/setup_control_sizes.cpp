/*
 * Lets the player step two stored sizes and redraws the previews from them. A pointer release goes
 * through stepAt, which turns it into -1, 0 or +1; update writes the new step to the settings,
 * refreshes the label and recomputes the layout. Pedal previews are ordinary screen elements,
 * whereas the wheel is painted by onGUI from the placement that updateInterface leaves in Wheel.
 * SetActivity switches input, labels and previews together.
 */
#include "game/flow/setup_control_sizes.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/gui/gui.h"
#include "game/data/io.h"
#include "game/flow/primary_pointer.h"

namespace game::flow {

using data::IO;
using engine::core::Rect;
using engine::core::Vector2;

namespace {

float screenW() { return static_cast<float>(engine::core::Screen::width()); }
float screenH() { return static_cast<float>(engine::core::Screen::height()); }

void showElement(const engine::core::Ref<engine::gui::ScreenTexture>& e, bool state) {
  if (e) e->setEnabled(state);
}

}  // namespace

void SetupControlSizes::EmulatedUiButton::Visible(bool state) {
  if (Graphic) Graphic->setEnabled(state);
  if (Message) Message->setEnabled(state);
}

void SetupControlSizes::EmulatedUiButton::TextMsgReplace(const std::string& msg) {
  if (Message) Message->text = msg;
}

void SetupControlSizes::registerType() {
  using B = EmulatedUiButton;
  using W = EmulatedSteerWheel;
  engine::core::registerStruct<B>("SetupControlSizes/EmulatedUiButton")
      .field("Graphic", &B::Graphic)
      .field("Message", &B::Message);
  engine::core::registerStruct<W>("SetupControlSizes/EmulatedSteerWheel")
      .field("held", &W::held)
      .field("draw", &W::draw)
      .field("size", &W::size)
      .field("angle", &W::angle)
      .field("tempAngle", &W::tempAngle)
      .field("cornerOffset", &W::cornerOffset)
      .field("deltaPivot", &W::deltaPivot)
      .field("texCenter", &W::texCenter)
      .field("placement", &W::placement)
      .field("texture", &W::texture);
  engine::core::registerComponent<SetupControlSizes>("SetupControlSizes")
      .field("ButtonScaleButtons", &SetupControlSizes::ButtonScaleButtons)
      .field("ButtonScaleWheel", &SetupControlSizes::ButtonScaleWheel)
      .field("Gas", &SetupControlSizes::Gas)
      .field("Brake", &SetupControlSizes::Brake)
      .field("Reverse", &SetupControlSizes::Reverse)
      .field("Wheel", &SetupControlSizes::Wheel);
}

std::string SetupControlSizes::valueText(int step) {
  // Only the plus sign has to be added, since to_string already writes the minus of a negative
  // step.
  return step > 0 ? "+" + std::to_string(step) : std::to_string(step);
}

int SetupControlSizes::pedalSize(float sizeMul, int step) {
  // Base and step are rounded down separately, so each step changes the size by the same whole
  // number of pixels. With sizeMul 1.6 the base is 179 and a step is 9, so step 2 gives 197.
  return static_cast<int>(std::floor(sizeMul * 112.0f)) + static_cast<int>(std::floor(sizeMul * 6.0f)) * step;
}

int SetupControlSizes::wheelSize(float sizeMul, int step) {
  // Same scheme as pedalSize with a larger base: sizeMul 1 and step -3 give 240 - 18 = 222.
  return static_cast<int>(std::floor(sizeMul * 240.0f)) + static_cast<int>(std::floor(sizeMul * 6.0f)) * step;
}

void SetupControlSizes::start() {
  ButtonScaleButtons.TextMsgReplace(valueText(IO::Settings::ControlButtonSize()));
  ButtonScaleWheel.TextMsgReplace(valueText(IO::Settings::ControlWheelSize()));
  const float m = IO::Settings::SizeMul();
  // The corner offset has to be set before updateInterface, which builds the wheel's placement
  // from it.
  Wheel.cornerOffset = {std::floor(m * 25.0f), std::floor(m * 25.0f)};
  Wheel.held = false;
  updateInterface();
  Wheel.draw = true;
  // Runs last, so the editor starts hidden and without input, whatever was set up above.
  SetActivity(false);
}

// The previews at the sizes the driving controls will use; the wheel in the bottom-left corner.
void SetupControlSizes::updateInterface() {
  const float m = IO::Settings::SizeMul();
  const float b = static_cast<float>(pedalSize(m, IO::Settings::ControlButtonSize()));
  for (auto* pedal : {Gas.get(), Brake.get(), Reverse.get()}) {
    // An offset of minus half the size keeps each pedal centred on its anchor as it grows or
    // shrinks.
    if (pedal) pedal->pixelInset = {-b / 2.0f, -b / 2.0f, b, b};
  }
  Wheel.size = static_cast<float>(wheelSize(m, IO::Settings::ControlWheelSize()));
  // GUI y counts down from the top, so the wheel's size and margin are subtracted from the screen
  // height. On a 720 pixel high screen, size 240 and offset 25 give y = 455.
  Wheel.placement = {Wheel.cornerOffset.x, screenH() - Wheel.size - Wheel.cornerOffset.y, Wheel.size, Wheel.size};
  // Turns the centre back to a y counted from the bottom: 720 - 455 - 120 = 145, which is the 25
  // pixel margin plus half the wheel.
  Wheel.texCenter = {Wheel.placement.x + Wheel.placement.width / 2.0f,
                     screenH() - Wheel.placement.y - Wheel.placement.height / 2.0f};
}

void SetupControlSizes::SetActivity(bool state) {
  // Recomputes first, so the previews appear at the sizes stored now and not at those of the last
  // time they were shown.
  if (state) updateInterface();
  ButtonScaleButtons.Visible(state);
  ButtonScaleWheel.Visible(state);
  actionState_ = state;
  Wheel.draw = state;
  showElement(Reverse, state);
  showElement(Brake, state);
  showElement(Gas, state);
}

int SetupControlSizes::stepAt(const EmulatedUiButton& button, Vector2 at) {
  const engine::gui::ScreenTexture* g = button.Graphic.get();
  if (!g || !g->hitTest(at)) return 0;
  const engine::core::Vector3 p = g->transform().position();
  // Rebuilds the button's rectangle in screen pixels, taking it as centred on the anchor; the
  // inset's own x and y are not used. A 200 pixel wide button anchored at x = 500 spans 400 to
  // 600, so releases from 400 up to 460 step down and those from 540 to 600 step up.
  const Rect r{p.x * screenW() - g->pixelInset.width / 2.0f, p.y * screenH() - g->pixelInset.height / 2.0f,
               g->pixelInset.width, g->pixelInset.height};
  if (at.x >= r.x && at.x < r.x + 0.3f * r.width) return -1;
  if (at.x >= r.x + 0.7f * r.width && at.x <= r.x + r.width) return 1;
  return 0;
}

void SetupControlSizes::update() {
  Vector2 at;
  // While the editor is hidden the pointer is not even asked. The point is used only when released
  // reports true.
  if (!actionState_ || !PrimaryPointer::released(at)) return;
  if (int step = stepAt(ButtonScaleButtons, at)) {
    IO::Settings::setControlButtonSize(IO::Settings::ControlButtonSize() + step);
    // The label reads the setting back instead of showing the sum, so it agrees with what the
    // settings now report.
    ButtonScaleButtons.TextMsgReplace(valueText(IO::Settings::ControlButtonSize()));
  }
  if (int step = stepAt(ButtonScaleWheel, at)) {
    IO::Settings::setControlWheelSize(IO::Settings::ControlWheelSize() + step);
    ButtonScaleWheel.TextMsgReplace(valueText(IO::Settings::ControlWheelSize()));
  }
  updateInterface();
}

void SetupControlSizes::onGUI() {
  if (!Wheel.draw) return;
  using engine::gui::Gui;
  // The rotation changes the shared GUI matrix. Keeping and restoring it confines the turn to the
  // wheel, so later drawing is not rotated too.
  const engine::core::Matrix4x4 kept = Gui::matrix;
  Gui::rotateAroundPivot(-Wheel.angle, Wheel.placement.center() + Wheel.deltaPivot);
  Gui::drawTexture(Wheel.placement, Wheel.texture);
  Gui::matrix = kept;
}

}  // namespace game::flow
