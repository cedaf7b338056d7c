/*
 * Keeps a set of UI widgets moving with no input. start() launches six endless routines that drive
 * the widgets and wait between steps, while update() rewrites the HUD labels and answers taps.
 * Taps and routines share tileRanks_ and altCaption_, so a tap also changes what the next pass of
 * a loop shows. start() has to fill tileRanks_ before the tiles are drawn or tapped, because both
 * index it by tile.
 */
#include "app/demos/gallery_driver.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "game/data/io.h"

namespace parking::app::demos {

using namespace game;
using namespace game::ui;

using engine::core::Routine;
using engine::core::Time;
using engine::core::waitSeconds;

void GalleryDriver::registerType() {
  using T = GalleryDriver;
  engine::core::registerComponent<T>("GalleryDriver")
      .field("slider", &T::slider)
      .field("shaker", &T::shaker)
      .field("countdown", &T::countdown)
      .field("pulse", &T::pulse)
      .field("meter", &T::meter)
      .field("counter", &T::counter)
      .field("caption", &T::caption)
      .field("captionText", &T::captionText)
      .field("buttons", &T::buttons)
      .field("tiles", &T::tiles)
      .field("fade", &T::fade)
      .field("wobble", &T::wobble)
      .field("fallbackDemo", &T::fallbackDemo)
      .field("mirroredHud", &T::mirroredHud)
      .field("slidePause", &T::slidePause)
      .field("shakePause", &T::shakePause)
      .field("tileHold", &T::tileHold)
      .field("buttonHold", &T::buttonHold);
}

void GalleryDriver::awake() {
  // Before any button starts: the picture buttons read the setting when they start.
  if (mirroredHud && data::IO::Settings::MirrorHud() == 0) {
    data::IO::Settings::setMirrorHud(1);
    // Set only when this run changed the setting, so a player who already had mirroring on keeps
    // it after onDestroy().
    restoreMirror_ = true;
  }
}

void GalleryDriver::onDestroy() {
  if (restoreMirror_) data::IO::Settings::setMirrorHud(0);
}

void GalleryDriver::start() {
  if (fallbackDemo) fallbackDemo->setActive(true);
  tileRanks_.clear();
  // Ranks begin as 0 to 4 repeating, so seven tiles get 0, 1, 2, 3, 4, 0, 1. An empty tile slot
  // gets a rank too, which keeps the indices of both lists equal.
  for (size_t i = 0; i < tiles.size(); ++i) tileRanks_.push_back(static_cast<int>(i % 5));
  startRoutine(slideLoop());
  startRoutine(shakeLoop());
  startRoutine(tileLoop());
  startRoutine(fadeLoop());
  startRoutine(wobbleLoop());
  startRoutine(buttonLoop());
}

void GalleryDriver::update() {
  updateLabels();
  handleTaps();
}

void GalleryDriver::updateLabels() {
  const float t = Time::timeSinceLevelLoad();
  // The remainder runs from 0 to 9, so the label falls from 9 to 0 and starts over: at t = 12.3 it
  // shows 9 - 2 = 7.
  if (countdown) countdown->setText(9 - static_cast<int>(std::floor(t)) % 10, " s", true);
  if (pulse) pulse->setText(3, "", true);
  // The value swings between 30 and 54, once in about 7.9 seconds.
  if (meter) meter->setText(42 + static_cast<int>(std::lround(12.0 * std::sin(t * 0.8))), " km/h", false);
  if (counter) counter->setText(2, "/6", false);
  if (caption) caption->setText(-1, captionText, false);
}

void GalleryDriver::handleTaps() {
  for (const auto& b : buttons) {
    // All buttons share one counter and only its parity is passed on: from 0, one tap gives 1 and
    // the next gives 2 % 2 = 0.
    if (b && b->clickable && pressed(b)) b->SwitchAltCaption(++altCaption_ % 2);
  }
  for (size_t i = 0; i < tiles.size(); ++i) {
    const auto& tile = tiles[i];
    if (!tile || !pressed(tile->count.element.get())) continue;
    tileRanks_[i] = (tileRanks_[i] + 1) % 5;
    tile->call(tileRanks_[i], static_cast<int>(i + difficultyShift_) % 3, static_cast<int>(i) + 1, true);
  }
}

void GalleryDriver::showTiles(bool visible) {
  for (size_t i = 0; i < tiles.size(); ++i) {
    // The difficulty is the tile's index plus the shift, modulo 3: tile 2 shows 2 at shift 0 and 3
    // % 3 = 0 at shift 1.
    if (tiles[i]) tiles[i]->call(tileRanks_[i], static_cast<int>(i + difficultyShift_) % 3, static_cast<int>(i) + 1, visible);
  }
}

Routine GalleryDriver::slideLoop() {
  for (;;) {
    co_await waitSeconds(slidePause);
    if (slider) slider->blend(false);
    co_await waitSeconds(slidePause * 0.5f);
    if (slider) slider->blend(true);
  }
}

Routine GalleryDriver::shakeLoop() {
  for (;;) {
    co_await waitSeconds(shakePause);
    if (shaker) shaker->doRumble(true);
  }
}

Routine GalleryDriver::tileLoop() {
  for (;;) {
    showTiles(true);
    co_await waitSeconds(tileHold);
    showTiles(false);
    co_await waitSeconds(0.6f);  // the fade-out takes half a second
    // Raised only after the tiles have faded, so the new difficulty first appears with the next
    // showTiles(true).
    ++difficultyShift_;
  }
}

Routine GalleryDriver::fadeLoop() {
  for (;;) {
    co_await waitSeconds(1.5f);
    if (fade) fade->FadeOut();
    co_await waitSeconds(1.5f);
    if (fade) fade->FadeIn();
  }
}

Routine GalleryDriver::wobbleLoop() {
  for (;;) {
    co_await waitSeconds(1.5f);
    if (wobble) wobble->shwubbleOut();
    co_await waitSeconds(1.5f);
    if (wobble) wobble->shwubbleIn();
  }
}

Routine GalleryDriver::buttonLoop() {
  for (;;) {
    for (const auto& b : buttons) {
      // Started without being awaited, so the buttons move together and buttonHold counts from the
      // start of their move.
      if (b) startRoutine(MenuTextButton::ShwubbleMenu(b, true, static_cast<int>(b->shwubbleParameter.fromToSide)));
    }
    co_await waitSeconds(buttonHold);
    for (const auto& b : buttons) {
      if (b) startRoutine(MenuTextButton::ShwubbleMenu(b, false, static_cast<int>(b->shwubbleParameter.fromToSide)));
    }
    co_await waitSeconds(0.7f);  // out of sight for a moment: the caption changes meanwhile
    // Brings the counter back to 0 or 1 however many taps raised it: 5 becomes 6 % 2 = 0.
    altCaption_ = (altCaption_ + 1) % 2;
    for (const auto& b : buttons) {
      if (b) b->SwitchAltCaption(altCaption_);
    }
  }
}

}  // namespace parking::app::demos
