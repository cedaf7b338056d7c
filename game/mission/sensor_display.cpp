/*
 * Drives three HUD texts and a beeper from one reading per frame. update first takes the sensor
 * reading and the box fit, or empty ones while working() says no, and then lets showReading,
 * showFit and beep act on those stored values. Empty values also hide the texts and ready the next
 * beep, so switching off needs no path of its own.
 */
#include "game/mission/sensor_display.h"

#include <cstdio>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/data/io.h"
#include "game/mission/hud_text.h"
#include "game/mission/level_controller.h"
#include "game/mission/parking_zone_controller.h"
#include "game/mission/zone_id.h"

namespace game::mission {

using engine::core::Color;
using vehicle::ParkingSensors;

namespace {

constexpr float kZ = 21.0f;
constexpr float kCloseToBox = 3.0f;  // metres from the box where its marks are judged
const Color kFar{0.45f, 0.9f, 0.5f, 1.0f};
const Color kNear{1.0f, 0.82f, 0.3f, 1.0f};
const Color kClose{1.0f, 0.3f, 0.25f, 1.0f};
const Color kHint{1.0f, 0.81f, 0.36f, 1.0f};

// The limits belong to the milder colour: 0.5 gives kNear and 1.0 gives kFar.
Color byDistance(float d) { return d < 0.5f ? kClose : d < 1.0f ? kNear : kFar; }

struct Words {
  const char* front;
  const char* rear;
  const char* frontOut;
  const char* rearOut;
};

const Words& wordsFor(const std::string& language) {
  static const Words english{"Front", "Rear", "Front out", "Rear out"};
  static const Words german{"Vorne", "Hinten", "Vorne drüber", "Hinten drüber"};
  static const Words french{"Avant", "Arrière", "Avant dépasse", "Arrière dépasse"};
  static const Words russian{"Спереди", "Сзади", "Перед выступает", "Зад выступает"};
  if (language == "German") return german;
  if (language == "French") return french;
  if (language == "Russian") return russian;
  return english;
}

}  // namespace

void SensorDisplay::registerType() {
  engine::core::registerComponent<SensorDisplay>("SensorDisplay")
      .field("slowKmh", &SensorDisplay::slowKmh)
      .field("frontAt", &SensorDisplay::frontAt)
      .field("rearAt", &SensorDisplay::rearAt)
      .field("hintAt", &SensorDisplay::hintAt);
}

void SensorDisplay::start() {
  // Without a "_logic" object level_ stays empty, and working() then keeps the display off.
  if (auto* logic = engine::core::GameObject::find("_logic")) level_ = logic->getComponent<LevelController>();
  beeper_ = getComponent<engine::audio::AudioSource>();
  using engine::gui::TextAnchor;
  front_ = HudText::make(gameObject(), "Front", frontAt.x, frontAt.y, kZ, TextAnchor::MiddleCenter, kFar);
  rear_ = HudText::make(gameObject(), "Rear", rearAt.x, rearAt.y, kZ, TextAnchor::MiddleCenter, kFar);
  hint_ = HudText::make(gameObject(), "BoxHint", hintAt.x, hintAt.y, kZ, TextAnchor::MiddleCenter, kHint);
  for (auto* text : {front_.get(), rear_.get(), hint_.get()}) text->setEnabled(false);
}

bool SensorDisplay::working() const {
  // The level is tested before the lines below dereference it; update also relies on this test
  // when it reads level_->chassis.
  if (data::IO::Settings::ParkingSensors() != 1 || !level_) return false;
  const LevelController& level = *level_;
  return level.levelHasStarted && !level.levelHasFinished && level.showHud && level.chassis &&
         level.speedometer < slowKmh;
}

void SensorDisplay::update() {
  const bool on = working();
  reading_ = on ? ParkingSensors::sense(level_->chassis->gameObject()) : ParkingSensors::Reading{};
  fit_ = on ? currentFit() : ZoneFit{};
  showReading();
  showFit();
  beep(engine::core::Time::deltaTime());
}

// Only the current box counts, once the car is close to it and its marks say "match".
ZoneFit SensorDisplay::currentFit() const {
  const engine::core::Ref<ZoneID>& zone = level_->activeZone;
  auto* box = zone ? zone->getComponent<ParkingZoneController>() : nullptr;
  // The distance is the one ZoneID::update copies into the box while its zone is active. At
  // exactly kCloseToBox there is no fit yet.
  if (!box || box->state != ParkingZoneController::States::Match || box->distance >= kCloseToBox) return {};
  if (!box->test_front || !box->test_rear || !box->cars_front || !box->cars_rear) return {};
  return ZoneFit::of(box->test_front->position(), box->test_rear->position(), box->cars_front->position(),
                     box->cars_rear->position(), box->precision);
}

void SensorDisplay::showReading() {
  // This runs every frame, even when no level was found, so the language needs a fallback here.
  const Words& words = wordsFor(level_ ? level_->language : std::string());
  auto show = [](engine::gui::ScreenText* text, const std::optional<float>& d, const char* caption) {
    if (!text) return;
    text->setEnabled(d.has_value());
    if (!d) return;
    text->text = std::string(caption) + "  " + metres(*d, 1);
    text->color = byDistance(*d);
  };
  show(front_.get(), reading_.front, words.front);
  show(rear_.get(), reading_.rear, words.rear);
}

void SensorDisplay::showFit() {
  if (!hint_) return;
  hint_->setEnabled(fit_.end != ZoneFit::End::None);
  if (fit_.end == ZoneFit::End::None) return;
  // An end other than None comes only from currentFit, which update calls only after working() has
  // found a level, so level_ needs no test here.
  const Words& words = wordsFor(level_->language);
  const char* caption = fit_.end == ZoneFit::End::Front ? words.frontOut : words.rearOut;
  hint_->text = std::string(caption) + "  " + metres(fit_.by, 2);
}

// A beep every interval, the steady tone as one beep after the other; the first comes at once.
void SensorDisplay::beep(float dt) {
  const auto nearest = reading_.nearest();
  const auto interval = nearest ? ParkingSensors::beepInterval(*nearest) : std::nullopt;
  if (!interval) {
    // The large value makes the first beep after a silence due at once instead of after a full
    // interval.
    sinceBeep_ = 1e9f;
    return;
  }
  sinceBeep_ += dt;
  // An interval of 0 is the steady tone: the next beep waits for the source to finish, not for a
  // time. Otherwise time decides: with an interval of 0.5 and frames of 0.25, every second frame
  // beeps.
  const bool due = *interval == 0.0f ? !(beeper_ && beeper_->isPlaying()) : sinceBeep_ >= *interval;
  if (!due) return;
  // Starting again from zero, without carrying over the excess, lets a long frame bring one beep
  // and not a burst after it.
  sinceBeep_ = 0.0f;
  // Counts each beep that is due, even with no source or clip to play it.
  ++beeps_;
  if (beeper_ && beeper_->clip) beeper_->play();
}

std::string SensorDisplay::metres(float value, int decimals) {
  char text[32];
  // 0.126 with two decimals gives "0.13 m"; snprintf cuts off what does not fit the buffer.
  std::snprintf(text, sizeof text, "%.*f m", decimals, static_cast<double>(value));
  return text;
}

}  // namespace game::mission
