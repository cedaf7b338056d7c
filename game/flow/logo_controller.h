#pragma once
// The studio logo splash of the start-up scene: the logo grows in and pulses with the jingle's
// loudness, its glow and effect layers follow, the lettering fades in; `done` once the jingle
// has played and half a second more.
#include "engine/audio/audio_source.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/gui/screen_texture.h"
#include "game/flow/audio_level_meter.h"

namespace game::flow {

class QxLogoController : public engine::core::Component {
 public:
  using Element = engine::core::Ref<engine::gui::ScreenTexture>;

  static void registerType();

  Element Icon;
  Element Glow;
  Element FxA;
  Element FxB;
  Element TypeA;
  Element TypeB;
  engine::core::Color GlowColA;
  engine::core::Color GlowColB;
  engine::core::Ref<engine::audio::AudioSource> Audio;
  bool done = false;
  float tOffset = 0.0f;
  float tTotal = 1.0f;
  engine::core::Rect orig;
  engine::core::Rect origG;
  engine::core::Rect origFxB;
  engine::core::Ref<AudioLevelMeter> aData;

  void start() override;
  void update() override;

 private:
  void pulseLogo(float k, float rms);
  void fadeLettering(float now, float rms);
};

}  // namespace game::flow
