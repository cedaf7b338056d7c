/*
 * Plays the result show of a mission: stars come in one after another according to the rank, the
 * best rank adds a flash and a shaking sign, and newly available cars are announced at the end.
 * callRankAnim starts rankSequence, which paces everything with timed waits and calls
 * announceUnlocks last. The flash runs as a routine of its own beside it. start must come first,
 * since it places and hides the elements and fixes hd, which later selects the animation clips.
 * Markers in the preference store keep a car from being announced twice.
 */
#include "game/mission/rank_control.h"

#include <array>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/gui/screen_texture.h"
#include "engine/platform/preference_store.h"
#include "engine/render/animation.h"
#include "engine/render/texture.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"
#include "game/mission/level_controller.h"
#include "game/ui/hud_element.h"

namespace game::mission {

using engine::core::Color;
using engine::core::Rect;
using engine::core::Time;
using engine::core::Vector3;
using engine::core::waitSeconds;

namespace {

// A car that a won mission can announce as newly available.
struct Unlock {
  int playedCar;  // LoadCar that must have been played; 0: any car
  const char* car;
  const char* resource;
  // The preference key whose presence means this car has been announced.
  const char* marker;
};

// The order here is also the order from top to bottom when several cars are announced together.
constexpr std::array<Unlock, 5> kUnlocks{{
    {1, "Cargo", "UI/Unlocks/unlocked_car_cargo", "CargoE"},
    {2, "Strong", "UI/Unlocks/unlocked_car_strong", "StrongE"},
    {3, "Rapid", "UI/Unlocks/unlocked_car_rapid", "RapidE"},
    {0, "Law", "UI/Unlocks/unlocked_car_law", "LawE"},
    {0, "Bolt", "UI/Unlocks/unlocked_car_bolt", "BoltE"},
}};

// Several cars announced at once stand one below the other.
void stackBelow(engine::core::GameObject& announcement, int earlier) {
  if (earlier == 0) return;
  auto* picture = announcement.getComponent<engine::gui::ScreenTexture>();
  // Positions are fractions of the screen, so the pixel height is converted first. A picture 108
  // pixels high on a screen of 1080 gives 0.1, and with two earlier announcements the third moves
  // down by 2 * 0.11 = 0.22.
  const float height = picture ? picture->pixelInset.height / static_cast<float>(engine::core::Screen::height()) : 0.15f;
  Vector3 p = announcement.transform().position();
  p.y -= static_cast<float>(earlier) * (height + 0.01f);
  announcement.transform().setPosition(p);
}

// An entry for any car asks for a special condition by the car's name; the others ask for the lock
// state by the number in playedCar, not by the name.
bool unlockConditionHolds(const Unlock& u) {
  if (u.playedCar == 0) return data::IO::State::specialCondState(u.car);
  return !data::IO::State::carLockState(u.playedCar);
}

// Shifting by half the size puts the middle of the picture on the element's position: 200 by 100
// pixels give an inset of -100, -50, 200, 100. Without a picture the size is zero.
void placeCentred(const RankControl::Element& element, const RankControl::Picture& picture) {
  if (!element) return;
  element->texture = picture;
  const float w = picture ? static_cast<float>(picture->width()) : 0.0f;
  const float h = picture ? static_cast<float>(picture->height()) : 0.0f;
  element->pixelInset = {-w * 0.5f, -h * 0.5f, w, h};
}

void enable(const RankControl::Element& element, bool on) {
  if (element) element->setEnabled(on);
}

}  // namespace

void RankControl::start() {
  hd = data::IO::Settings::IsHD();
  for (const Element* star : {&StarA, &StarB, &StarC}) placeCentred(*star, hd ? StarHD : StarLD);
  placeCentred(Perfect, hd ? PerfectHD : PerfectLD);
  if (PerfectEffect) PerfectEffect->pixelInset = {0.0f, 0.0f, 0.0f, 0.0f};
  if (UnlockCar) {
    const Picture& banner = hd ? UnlockCarHD : UnlockCarLD;
    UnlockCar->texture = banner;
    const float w = banner ? static_cast<float>(banner->width()) : 0.0f;
    const float h = banner ? static_cast<float>(banner->height()) : 0.0f;
    // Centred across, with y at the screen height less the banner's: 1080 and 200 give 880.
    UnlockCar->pixelInset = {-w * 0.5f, static_cast<float>(engine::core::Screen::height()) - h, w, h};
  }
  for (const Element* e : {&UnlockCar, &PerfectEffect, &Perfect, &StarA, &StarB, &StarC}) enable(*e, false);
}

// Ranks outside the range are pulled in: 0 plays as 1, and 7 as 4.
void RankControl::callRankAnim(int32_t rank) { startRoutine(rankSequence(engine::core::mathf::clamp(rank, 1, 4))); }

void RankControl::starIn(const Element& star) {
  if (!star) return;
  star->setEnabled(true);
  if (auto* player = star->getComponent<engine::render::Animation>()) player->play(hd ? "rank_star_in_hd" : "rank_star_in_ld");
}

void RankControl::starIdle(const Element& star) {
  if (!star) return;
  if (auto* player = star->getComponent<engine::render::Animation>()) {
    player->play(hd ? "rank_star_idle_hd" : "rank_star_idle_ld");
  }
}

// Ranks 3 and 4 share the last branch, 4 with shorter gaps. The waits before the unlocks add up to
// 0.6 seconds for rank 1, 0.9 for rank 2, 1.2 for rank 3 and 0.7 for rank 4.
engine::core::Routine RankControl::rankSequence(int32_t rank) {
  auto sound = [this] {
    if (AudioStar) AudioStar->play();
  };
  if (rank == 1) {
    starIn(StarB);
    co_await waitSeconds(0.6f);
    starIdle(StarB);
    sound();
  } else if (rank == 2) {
    // Two stars stand as a centred pair.
    if (StarA) StarA->transform().setPosition({0.425f, 0.5f, 6.0f});
    starIn(StarA);
    sound();
    co_await waitSeconds(0.3f);
    // 0.425 and 0.575 lie 0.075 to either side of the middle. Each star is moved before it is
    // switched on, so it does not jump while visible.
    if (StarB) StarB->transform().setPosition({0.575f, 0.5f, 6.0f});
    starIn(StarB);
    sound();
    co_await waitSeconds(0.6f);
    starIdle(StarA);
    starIdle(StarB);
  } else {
    const float gap = rank == 4 ? 0.2f : 0.3f;
    starIn(StarA);
    sound();
    co_await waitSeconds(gap);
    starIn(StarB);
    sound();
    co_await waitSeconds(gap);
    starIn(StarC);
    sound();
    co_await waitSeconds(rank == 4 ? 0.3f : 0.6f);
    if (rank == 4) {
      // Started and not awaited: the stars go idle and the unlocks are announced while the flash
      // is still running.
      startRoutine(perfectFlash());
      if (AudioPerfect) AudioPerfect->play();
    }
    for (const Element* star : {&StarA, &StarB, &StarC}) starIdle(*star);
  }
  announceUnlocks();
}

// Goes through the whole table, so one mission can announce several cars. The stored marker is
// tested before the condition, which skips cars announced in an earlier mission.
void RankControl::announceUnlocks() {
  auto& store = engine::platform::PreferenceStore::current();
  const int played = data::IO::State::LoadCar();
  int announced = 0;
  for (const Unlock& u : kUnlocks) {
    if (u.playedCar != 0 && u.playedCar != played) continue;
    if (store.hasKey(u.marker) || !unlockConditionHolds(u)) continue;
    if (UnlockCar) {
      UnlockCar->setEnabled(true);
      if (auto* player = UnlockCar->getComponent<engine::render::Animation>()) player->play();
    }
    if (auto* logic = engine::core::GameObject::find("_logic")) {
      auto* level = logic->getComponent<LevelController>();
      if (level && level->outHUD.Reason) level->outHUD.Reason->blendInstant(false);
    }
    if (auto prefab = engine::scene::Resources::load<engine::scene::Prefab>(u.resource)) {
      // The count is still that of the earlier announcements, so the first one keeps the position
      // of its prefab.
      stackBelow(*engine::scene::instantiate(*prefab), announced);
    }
    ++announced;
    // Only the key's presence is ever tested, so the value 0 serves as well as another.
    store.setInt(u.marker, 0);
    engine::core::Log::info(std::string(u.car) + " UNLOCKED!");
  }
}

engine::core::Routine RankControl::perfectFlash() {
  if (!PerfectEffect) co_return;
  Element flash = PerfectEffect;
  // An earlier run has dropped the picture and kept its name, so it is loaded again by that name.
  if (!flash->texture && !flashPicture_.empty())
    flash->texture = engine::scene::Resources::load<engine::render::Texture>(flashPicture_);
  flash->color = {0.5f, 0.5f, 0.5f, 0.0f};
  flash->setEnabled(true);
  float a = 0.0f;
  // Growing by 2.5 per second, a reaches 1 after 0.4 seconds. By then the square is twice the
  // screen's width, 3840 pixels on a screen of 1920, and its alpha is 0.65. The element can vanish
  // during a wait, hence the test of flash after each one.
  do {
    a += Time::deltaTime() * 2.5f;
    const float size = a * 2.0f * static_cast<float>(engine::core::Screen::width());
    flash->color.a = a * 0.65f;
    flash->pixelInset = Rect{-size * 0.5f, -size * 0.5f, size, size};
    co_await engine::core::endOfFrame();
  } while (a <= 1.0f && flash);
  co_await waitSeconds(0.5f);
  if (Perfect) {
    Perfect->setEnabled(true);
    if (auto* player = Perfect->getComponent<engine::render::Animation>()) player->play();
    // The shake runs beside the fade below, not before it.
    startRoutine(shake(Perfect, 1.0f));
  }
  if (!flash) co_return;
  // Fades from the alpha reached above; from 0.65 at 0.5 per second this takes about 1.3 seconds.
  for (float b = flash->color.a; b > 0.0f && flash;) {
    b -= Time::deltaTime() * 0.5f;
    flash->color.a = b;
    co_await engine::core::endOfFrame();
  }
  if (flash) co_await releaseFlashPicture(flash);
}

// The element is passed by value so that the routine holds its own copy across the wait.
engine::core::Routine RankControl::releaseFlashPicture(Element flash) {
  if (!flash->texture) co_return;
  // The name must be saved before the texture is let go, as the next flash loads the picture by
  // it.
  flashPicture_ = flash->texture->name();
  flash->setEnabled(false);
  flash->texture.reset();
  // PerfectFx names the same picture for the scene and is not read.
  if (PerfectFx && PerfectFx->name() == flashPicture_) PerfectFx.reset();
  // Comes after the references above are dropped, since a picture still referred to counts as used
  // and would stay loaded.
  co_await engine::scene::Resources::unloadUnusedNextFrame();
}

// Every offset is taken from the stored origin and not from the last position, so the element does
// not drift.
engine::core::Routine RankControl::shake(Element element, float duration) {
  if (!element) co_return;
  const Vector3 origin = element->transform().position();
  auto& random = engine::core::Random::shared();
  while (duration > 0.0f && element) {
    const float dt = Time::deltaTime();
    duration -= dt;
    // Screen x and y only: the drawing order stays.
    const engine::core::Vector2 r = random.insideUnitCircle() * 0.5f;
    // The frame time serves as the weight: at 0.02 seconds an offset of at most 0.5 becomes a
    // shift of at most 0.01. Longer frames shake wider.
    element->transform().setPosition(Vector3::lerp(origin, origin + Vector3{r.x, r.y, 0.0f}, dt));
    co_await engine::core::endOfFrame();
  }
  // The last shaken position is slightly off, so the exact origin is put back.
  if (element) element->transform().setPosition(origin);
}

void RankControl::registerType() {
  // flashPicture_ is left out of the registered fields: it is filled while running, by
  // releaseFlashPicture.
  engine::core::registerComponent<RankControl>("RankControl")
      .field("StarA", &RankControl::StarA)
      .field("StarB", &RankControl::StarB)
      .field("StarC", &RankControl::StarC)
      .field("Perfect", &RankControl::Perfect)
      .field("PerfectEffect", &RankControl::PerfectEffect)
      .field("UnlockCar", &RankControl::UnlockCar)
      .field("StarLD", &RankControl::StarLD)
      .field("StarHD", &RankControl::StarHD)
      .field("PerfectLD", &RankControl::PerfectLD)
      .field("PerfectHD", &RankControl::PerfectHD)
      .field("PerfectFx", &RankControl::PerfectFx)
      .field("UnlockCarLD", &RankControl::UnlockCarLD)
      .field("UnlockCarHD", &RankControl::UnlockCarHD)
      .field("AudioStar", &RankControl::AudioStar)
      .field("AudioPerfect", &RankControl::AudioPerfect)
      .field("hd", &RankControl::hd);
}

}  // namespace game::mission
