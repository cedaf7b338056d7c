/*
 * Steps a siren through its modes and keeps lights, animation, sounds and button in line with
 * them. Input only changes mode; update compares it with lastmode and calls sirenMode on a
 * difference, so a mode written from elsewhere takes effect the same way. start has to run first,
 * because it uses up the silent first switch to Off.
 */
#include "game/traffic/police_siren.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gui/screen_texture.h"
#include "engine/input/input.h"
#include "engine/render/animation.h"
#include "game/mission/level_controller.h"
#include "game/ui/hud_element.h"

namespace game::traffic {

void PoliceSiren::registerType() {
  using namespace engine::core;
  registerEnum<Mode>("PoliceSiren/Mode", {{"Off", 0}, {"Mute", 1}, {"Slow", 2}, {"Fast", 3}});
  registerComponent<PoliceSiren>("PoliceSiren")
      .field("mode", &PoliceSiren::mode)
      .field("lastmode", &PoliceSiren::lastmode)
      .field("Off", &PoliceSiren::Off)
      .field("Slow", &PoliceSiren::Slow)
      .field("Fast", &PoliceSiren::Fast)
      .field("LightA", &PoliceSiren::LightA)
      .field("LightB", &PoliceSiren::LightB)
      .field("Cam", &PoliceSiren::Cam)
      .field("aniControl", &PoliceSiren::aniControl)
      .field("Button", &PoliceSiren::Button);
}

PoliceSiren::Mode PoliceSiren::next(Mode mode) {
  switch (mode) {
    case Mode::Off: return Mode::Mute;
    case Mode::Mute: return Mode::Slow;
    case Mode::Slow: return Mode::Fast;
    case Mode::Fast: return Mode::Off;
  }
  // Reached only by a value outside the enum, which falls back to Off.
  return Mode::Off;
}

void PoliceSiren::start() {
  // This call uses up startup_, so the Off clip is not played on loading. Any mode set in the
  // scene is then dropped for Off.
  sirenMode(Mode::Off);
  mode = lastmode = Mode::Off;
  for (auto* s : {Off.get(), Slow.get(), Fast.get()}) {
    if (s) s->mute = false;
  }
  if (auto* logic = engine::core::GameObject::find("_logic")) lc_ = logic->getComponent<mission::LevelController>();
  if (!Cam) {
    if (auto* cam = engine::core::GameObject::find("cam")) Cam = &cam->transform();
  }
}

void PoliceSiren::showLights(bool shown) {
  for (auto* l : {LightA.get(), LightB.get()}) {
    if (l) l->gameObject().setActive(shown);
  }
}

void PoliceSiren::sirenMode(Mode m) {
  auto play = [](engine::audio::AudioSource* s) {
    if (s && !s->isPlaying()) s->play();
  };
  auto stop = [](engine::audio::AudioSource* s) {
    if (s) s->stop();
  };
  switch (m) {
    case Mode::Off:
      if (aniControl) aniControl->stop();
      showLights(false);
      if (startup_) {
        stop(Off.get());
        startup_ = false;
      } else if (Off) {
        Off->play();
      }
      stop(Slow.get());
      stop(Fast.get());
      break;
    // Mute and Slow share the slow animation and differ only in sound. Slow is stopped before it
    // is played, so its clip restarts, whereas Fast below keeps running if it is already playing.
    case Mode::Mute:
    case Mode::Slow:
      showLights(true);
      if (aniControl) aniControl->play("police_siren_slow");
      stop(Off.get());
      stop(Slow.get());
      stop(Fast.get());
      if (m == Mode::Slow) play(Slow.get());
      break;
    case Mode::Fast:
      showLights(true);
      if (aniControl) aniControl->play("police_siren_fast");
      stop(Off.get());
      stop(Slow.get());
      play(Fast.get());
      break;
  }
}

void PoliceSiren::align() {
  if (!Cam) return;
  auto rotation = engine::core::Quaternion::euler(Cam->eulerAngles());
  for (auto* l : {LightA.get(), LightB.get()}) {
    if (l) l->setRotation(rotation);
  }
}

// The key works even without a button; a click counts only while the button is visible and the
// pointer is over its texture.
bool PoliceSiren::tapped() const {
  using engine::input::Input;
  if (Input::getKeyUp(engine::input::KeyCode::Alpha1)) return true;
  if (!Input::getMouseButtonUp(0) || !Button) return false;
  auto* texture = Button->textureElement();
  return texture && Button->isVisible && texture->hitTest(Input::mousePosition());
}

void PoliceSiren::placeButton() {
  if (!Button) return;
  // Without a level controller the level counts as started and neither paused nor finished, so the
  // button still appears.
  bool paused = lc_ && lc_->PauseDialog.active;
  bool finished = lc_ && lc_->levelHasFinished;
  bool started = !lc_ || lc_->levelHasStarted;
  if (paused || finished) {
    if (Button->isVisible) Button->blendInstant(false);
  } else if (!Button->isVisible && started) {
    Button->blend(true);
  }
}

void PoliceSiren::update() {
  if (mode != Mode::Off) align();
  if (mode != lastmode) {
    sirenMode(mode);
    lastmode = mode;
  }
  // A tap is read after the comparison above, so its new mode reaches the lights and sounds in the
  // next frame.
  if (tapped()) mode = next(mode);
  placeButton();
}

}  // namespace game::traffic
