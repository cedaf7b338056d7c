#include "game/mission/life_lost_cue.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "game/mission/hud_text.h"
#include "game/mission/level_controller.h"

namespace game::mission {

using engine::core::Color;
using engine::core::Time;

namespace {

const Color kFlashTint{0.9f, 0.05f, 0.05f, 0.0f};
const Color kMinusColour{1.0f, 0.25f, 0.2f, 0.0f};
constexpr float kFlashZ = 19.0f;  // under the HUD's counters
constexpr float kMinusZ = 22.0f;
constexpr int kMinusSize = 30;  // pixels: larger than the counter it rises from

}  // namespace

void LifeLostCue::registerType() {
  engine::core::registerComponent<LifeLostCue>("LifeLostCue")
      .field("flashSeconds", &LifeLostCue::flashSeconds)
      .field("flashAlpha", &LifeLostCue::flashAlpha)
      .field("riseSeconds", &LifeLostCue::riseSeconds)
      .field("riseBy", &LifeLostCue::riseBy)
      .field("from", &LifeLostCue::from);
}

// The flash is the object's own screen texture, stretched over the screen; the "-1" is made here.
void LifeLostCue::start() {
  if (auto* logic = engine::core::GameObject::find("_logic")) level_ = logic->getComponent<LevelController>();
  flash_ = getComponent<engine::gui::ScreenTexture>();
  if (flash_) {
    // Scale 1 adds a whole screen to the picture, centred on its anchor: the screen's middle.
    transform().setPosition({0.5f, 0.5f, kFlashZ});
    transform().setLocalScale({1.0f, 1.0f, 1.0f});
    flash_->pixelInset = {};
    flash_->color = kFlashTint;
    flash_->setEnabled(false);
  }
  minus_ = HudText::make(gameObject(), "MinusOne", from.x, from.y, kMinusZ, engine::gui::TextAnchor::MiddleCenter,
                       kMinusColour);
  minus_->text = "-1";
  minus_->fontSize = kMinusSize;
  minus_->setEnabled(false);
}

void LifeLostCue::update() {
  if (!level_) return;
  const int lives = level_->lives;
  if (lastLives_ >= 0 && lives < lastLives_ && level_->levelHasStarted) play();
  lastLives_ = lives;
}

void LifeLostCue::play() {
  startRoutine(flashOnce());
  startRoutine(riseOnce());
}

// A newer cue takes over from one still running.
engine::core::Routine LifeLostCue::flashOnce() {
  const int run = ++flashRun_;
  for (float t = 0.0f; t < flashSeconds && run == flashRun_; t += Time::deltaTime()) {
    if (flash_) {
      flash_->setEnabled(true);
      flash_->color.a = flashAlpha * (1.0f - t / flashSeconds);
    }
    co_await engine::core::nextFrame();
  }
  if (run == flashRun_ && flash_) flash_->setEnabled(false);
}

engine::core::Routine LifeLostCue::riseOnce() {
  const int run = ++riseRun_;
  for (float t = 0.0f; t < riseSeconds && run == riseRun_; t += Time::deltaTime()) {
    if (minus_) {
      const float k = t / riseSeconds;
      minus_->setEnabled(true);
      minus_->transform().setPosition({from.x, from.y + riseBy * k, kMinusZ});
      minus_->color.a = std::min(1.0f, 3.0f * (1.0f - k));
    }
    co_await engine::core::nextFrame();
  }
  if (run == riseRun_ && minus_) minus_->setEnabled(false);
}

}  // namespace game::mission
