#pragma once
// The cue of a lost life: a short red flash over the whole screen and a "-1" that rises from the
// lives counter and fades. It watches the level run's lives and plays once for every drop.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"

namespace game::mission {

class LevelController;

class LifeLostCue : public engine::core::Component {
 public:
  float flashSeconds = 0.35f;
  float flashAlpha = 0.45f;   // the flash's strength at its start
  float riseSeconds = 1.1f;   // how long the "-1" shows
  float riseBy = 0.06f;       // screen fractions the "-1" climbs
  engine::core::Vector2 from{0.06f, 0.86f};  // where the "-1" starts, screen fractions

  static void registerType();

  void start() override;
  void update() override;

  // The cue's parts, for tests.
  engine::gui::ScreenTexture* flash() const { return flash_.get(); }
  engine::gui::ScreenText* minusOne() const { return minus_.get(); }

 private:
  void play();
  engine::core::Routine flashOnce();
  engine::core::Routine riseOnce();

  engine::core::Ref<LevelController> level_;
  engine::core::Ref<engine::gui::ScreenTexture> flash_;
  engine::core::Ref<engine::gui::ScreenText> minus_;
  int lastLives_ = -1;
  int flashRun_ = 0;
  int riseRun_ = 0;
};

}  // namespace game::mission
