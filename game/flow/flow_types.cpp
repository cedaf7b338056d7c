/*
 * Registers the flow's component types by calling each class's own registerType in turn; the field
 * lists stay beside the classes they describe.
 */
#include "game/flow/flow_types.h"

#include "game/flow/audio_level_meter.h"
#include "game/flow/check_steering_menu.h"
#include "game/flow/class_font.h"
#include "game/flow/fade_with_text.h"
#include "game/flow/loading_controller.h"
#include "game/flow/main_menu_controller.h"
#include "game/flow/policy_controller.h"
#include "game/flow/logo_controller.h"
#include "game/flow/screen_fit.h"
#include "game/flow/setup_control_sizes.h"
#include "game/flow/teaser_controller.h"

namespace game::flow {

// A new component class needs its line here, and the call has to come before a scene that uses
// these types is read.
void registerFlowTypes() {
  AudioLevelMeter::registerType();
  QxLogoController::registerType();
  TeaserController::registerType();
  PolicyController::registerType();
  LoadingController::registerType();
  SetupControlSizes::registerType();
  CheckSteeringMenu::registerType();
  MainMenuController::registerType();
  ScreenFit::registerType();
  FadeWithText::registerType();
  ClassFont::registerType();
}

}  // namespace game::flow
