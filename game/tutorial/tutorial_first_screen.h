#pragma once
// The screen before the tutorial: a notice page first, then the question whether to play the
// tutorial. A tap on the right half of the answer band ("yes") loads the tutorial scene, one on
// the left half ("skip") the loader "loader_aml". Taps are locked for 1.2 s when the screen starts
// and when the question comes up.
#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/gui/screen_texture.h"

namespace game::tutorial {

class TutorialFirstScreen : public engine::core::Component {
 public:
  static constexpr const char* kTutorialScene = "_tutorial_carpark";
  static constexpr const char* kSkipScene = "loader_aml";
  static constexpr float kTapLock = 1.2f;

  static void registerType();

  engine::core::Ref<engine::gui::ScreenTexture> notice;
  engine::core::Ref<engine::gui::ScreenTexture> tutStart;
  bool stepNotice = true;
  bool cd = true;
  // Screen pixels from the bottom-left corner.
  engine::core::Rect yes;
  engine::core::Rect skip;

  void start() override;
  void update() override;

 private:
  engine::core::Routine lockTaps();
};

}  // namespace game::tutorial
