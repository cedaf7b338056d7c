/*
 * Drives a tile in three stages. `start` picks the resolution class, binds the five ranking
 * elements by position, prepares pictures, number and glow while hiding them, and sets `ready_`
 * last. `call` does nothing before that; afterwards it either starts the `fadeOut` routine or
 * switches the elements on and lets `showRank` choose the pictures. `showRank` hides the
 * difficulty badge, so `call` decides about that badge after it.
 */
#include "game/ui/complex_button.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gui/font.h"
#include "engine/render/animation.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"

namespace game::ui {

using engine::core::Color;
using engine::core::Rect;
using engine::core::Routine;
using engine::core::Vector3;
using engine::gui::ScreenTexture;

namespace {

// High-resolution pixels per low-resolution pixel. The glow size is given for high resolution and
// divided by this otherwise: 430 becomes 200.
constexpr float kHdFactor = 2.15f;
// Given back to the medals and badges once a fade has hidden them; otherwise they would still be
// transparent when next shown.
constexpr Color kPlainTint{0.5f, 0.5f, 0.5f, 1.0f};

void enable(const ComplexButton::Element& e, bool on) {
  if (e) e->setEnabled(on);
}

void setPicture(const ComplexButton::Element& e, const ComplexButton::Picture& p) {
  if (e) e->texture = p;
}

engine::render::Animation* animationOf(const ComplexButton::Element& e) {
  return e ? e->getComponent<engine::render::Animation>() : nullptr;
}

// The badge picture's size, its rectangle centred and then moved by `offset`.
Rect centredInset(const ComplexButton::Picture& p, float dx, float dy) {
  // Without a picture the rectangle has no size. A 40 by 20 picture moved by (0, -28) gives x -20
  // and y -38.
  float w = p ? static_cast<float>(p->width()) : 0.0f;
  float h = p ? static_cast<float>(p->height()) : 0.0f;
  return {-w / 2 + dx, -h / 2 + dy, w, h};
}

void moveForward(const ComplexButton::Element& e, float units) {
  if (!e) return;
  Vector3 p = e->transform().localPosition();
  e->transform().setLocalPosition({p.x, p.y, p.z + units});
}

}  // namespace

void ComplexButton::registerType() {
  using T = ComplexButton;
  using R = Ranking;
  // Structs are registered before the types that contain them. The quoted names are separate from
  // the C++ names: renaming a member leaves its registered name as it was.
  engine::core::registerStruct<Count>("ComplexButton/Count")
      .field("element", &Count::element)
      .field("caption", &Count::caption)
      .field("FontName", &Count::FontName)
      .field("colorEnabled", &Count::colorEnabled)
      .field("glow", &Count::glow)
      .field("glowSizeInPx", &Count::glowSizeInPx)
      .field("glowRecolor", &Count::glowRecolor);
  engine::core::registerStruct<R::BaseGraphic>("ComplexButton/Ranking/BaseGraphic")
      .field("graphicHD", &R::BaseGraphic::graphicHD)
      .field("disabledHD", &R::BaseGraphic::disabledHD)
      .field("graphicLD", &R::BaseGraphic::graphicLD)
      .field("disabledLD", &R::BaseGraphic::disabledLD);
  engine::core::registerStruct<R::GoldGraphic>("ComplexButton/Ranking/GoldGraphic")
      .field("graphicHD", &R::GoldGraphic::graphicHD)
      .field("disabledHD", &R::GoldGraphic::disabledHD)
      .field("graphicLD", &R::GoldGraphic::graphicLD)
      .field("disabledLD", &R::GoldGraphic::disabledLD);
  engine::core::registerStruct<R::DifficultyGraphic>("ComplexButton/Ranking/DifficultyGraphic")
      .field("easyHD", &R::DifficultyGraphic::easyHD)
      .field("easyLD", &R::DifficultyGraphic::easyLD)
      .field("normalHD", &R::DifficultyGraphic::normalHD)
      .field("normalLD", &R::DifficultyGraphic::normalLD)
      .field("hardHD", &R::DifficultyGraphic::hardHD)
      .field("hardLD", &R::DifficultyGraphic::hardLD);
  engine::core::registerStruct<R::SuperGraphic>("ComplexButton/Ranking/SuperGraphic")
      .field("easyHD", &R::SuperGraphic::easyHD)
      .field("easyLD", &R::SuperGraphic::easyLD)
      .field("normalHD", &R::SuperGraphic::normalHD)
      .field("normalLD", &R::SuperGraphic::normalLD)
      .field("hardHD", &R::SuperGraphic::hardHD)
      .field("hardLD", &R::SuperGraphic::hardLD);
  engine::core::registerStruct<R>("ComplexButton/Ranking")
      .field("elements", &R::elements)
      .field("baseGraphics", &R::baseGraphics)
      .field("goldGraphics", &R::goldGraphics)
      .field("difficultyGraphic", &R::difficultyGraphic)
      .field("superGraphics", &R::superGraphics);
  engine::core::registerComponent<T>("ComplexButton").field("count", &T::count).field("rank", &T::rank);
}

void ComplexButton::start() {
  hd_ = data::IO::Settings::IsHD();
  glow_ = count.glow;
  num_ = count.element;
  // With a wrong count `ready_` stays false, so `call` ignores requests instead of working on
  // unbound elements.
  if (rank.elements.size() != 5) {
    engine::core::Log::error(gameObject().name() + ": Invalid elements (" + std::to_string(rank.elements.size()) +
                             "/5)");
    return;
  }
  rBronze_ = rank.elements[0];
  rSilver_ = rank.elements[1];
  rGold_ = rank.elements[2];
  rDifficulty_ = rank.elements[3];
  rPerfect_ = rank.elements[4];
  // Selects a clip such as "hd_rank_gold"; `playMedals` starts it later.
  const char* prefix = hd_ ? "hd_rank_" : "ld_rank_";
  const std::pair<const Element*, const char*> medals[] = {{&rBronze_, "bronze"}, {&rSilver_, "silver"}, {&rGold_, "gold"}};
  for (const auto& [medal, name] : medals) {
    if (auto* anim = animationOf(*medal)) anim->clip = anim->getClip(std::string(prefix) + name);
  }
  setUpBadges();
  for (const Element* e : {&rPerfect_, &rDifficulty_, &rBronze_, &rSilver_, &rGold_}) enable(*e, false);
  setUpNumber();
  setUpGlow();
  ready_ = true;
}

// The easy pictures fix the badge rectangles. Later changes of difficulty swap only the picture,
// so normal and hard are drawn at the size of the easy one.
void ComplexButton::setUpBadges() {
  const Picture& easy = pick(rank.difficultyGraphic.easyHD, rank.difficultyGraphic.easyLD);
  setPicture(rDifficulty_, easy);
  // The offsets are written out for each class and not scaled by kHdFactor: 28 times 2.15 would be
  // 60.2, not 56.
  if (rDifficulty_) rDifficulty_->pixelInset = centredInset(easy, 0.0f, hd_ ? -56.0f : -28.0f);
  moveForward(rDifficulty_, 5.0f);
  const Picture& perfect = pick(rank.superGraphics.easyHD, rank.superGraphics.easyLD);
  setPicture(rPerfect_, perfect);
  if (rPerfect_) rPerfect_->pixelInset = hd_ ? centredInset(perfect, -37.0f, 78.0f) : centredInset(perfect, -17.0f, 36.0f);
  moveForward(rPerfect_, 5.0f);
}

void ComplexButton::setUpNumber() {
  engine::gui::ScreenText* num = num_.get();
  if (!num) return;
  // FontName "Digits" becomes "Fonts/Digits_HD" or "Fonts/Digits_LD". If loading yields nothing,
  // the element keeps the font it had.
  const char* suffix = data::IO::Settings::SizeMode() == "hd" ? "_HD" : "_LD";
  if (auto font = engine::scene::Resources::load<engine::gui::Font>("Fonts/" + count.FontName + suffix)) {
    num->setFont(font);
  }
  num->text = count.caption;
  num->color = count.colorEnabled;
  num->alignment = engine::gui::TextAlignment::Center;
  num->anchor = engine::gui::TextAnchor::MiddleCenter;
  num->transform().setLocalPosition({0.0f, 0.0f, 2.0f});
  num->setEnabled(false);
}

void ComplexButton::setUpGlow() {
  ScreenTexture* glow = glow_.get();
  if (!glow) return;
  float w = hd_ ? count.glowSizeInPx.x : count.glowSizeInPx.x / kHdFactor;
  float h = hd_ ? count.glowSizeInPx.y : count.glowSizeInPx.y / kHdFactor;
  // Centred across, but only 37 percent of the height lies below the origin: a height of 100 spans
  // -37 to 63.
  glow->pixelInset = {-w * 0.5f, -h * 0.37f, w, h};
  glow->color = count.glowRecolor;
  glow->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
  glow->setEnabled(false);
}

void ComplexButton::call(int rankState, int difficultyState, int numCaption, bool visible) {
  if (!ready_) return;
  if (!visible) {
    startRoutine(fadeOut());
    return;
  }
  if (num_) num_->text = std::to_string(numCaption);
  for (const Element* e : {&rBronze_, &rSilver_, &rGold_}) enable(*e, true);
  if (num_) num_->setEnabled(true);
  enable(glow_, rankState >= 0);
  showRank(rankState, difficultyState);
  // Has to follow `showRank`, which switches this badge off. A difficulty outside 0 to 2 hides it,
  // because `difficultyPicture` would answer with the hard picture.
  if (rankState > 0) {
    const Picture* badge = difficultyState >= 0 && difficultyState <= 2 ? &difficultyPicture(difficultyState, false) : nullptr;
    if (badge) setPicture(rDifficulty_, *badge);
    enable(rDifficulty_, badge != nullptr);
  }
}

// Medals add up: rank 2 gives bronze and silver their normal pictures and gold its disabled one.
// Rank 4 has the same medals as rank 3 plus the perfect badge, provided the difficulty is 0 to 2.
void ComplexButton::showRank(int rankState, int difficultyState) {
  if (rankState < 0 || rankState > 4) return;  // the medals keep their pictures, the number its colour
  if (num_) num_->color = count.colorEnabled;
  const auto& base = rank.baseGraphics;
  const auto& gold = rank.goldGraphics;
  const bool perfect = rankState == 4;
  setPicture(rBronze_, rankState >= 1 ? pick(base.graphicHD, base.graphicLD) : pick(base.disabledHD, base.disabledLD));
  setPicture(rSilver_, rankState >= 2 ? pick(base.graphicHD, base.graphicLD) : pick(base.disabledHD, base.disabledLD));
  setPicture(rGold_, rankState >= 3 ? pick(gold.graphicHD, gold.graphicLD) : pick(gold.disabledHD, gold.disabledLD));
  enable(glow_, true);
  for (const Element* e : {&rBronze_, &rSilver_, &rGold_}) enable(*e, true);
  if (perfect && difficultyState >= 0 && difficultyState <= 2) {
    setPicture(rPerfect_, difficultyPicture(difficultyState, true));
    enable(rPerfect_, true);
  } else {
    enable(rPerfect_, false);
  }
  enable(rDifficulty_, false);
  playMedals();
}

void ComplexButton::playMedals() {
  for (const Element* e : {&rBronze_, &rSilver_, &rGold_}) {
    if (auto* anim = animationOf(*e)) anim->play();
  }
}

// Returns a reference into `rank`, with no copy of the shared pointer. Values other than 0 and 1
// mean hard, so both callers check the range first.
const ComplexButton::Picture& ComplexButton::difficultyPicture(int difficulty, bool perfect) const {
  if (perfect) {
    const auto& g = rank.superGraphics;
    if (difficulty == 0) return pick(g.easyHD, g.easyLD);
    if (difficulty == 1) return pick(g.normalHD, g.normalLD);
    return pick(g.hardHD, g.hardLD);
  }
  const auto& g = rank.difficultyGraphic;
  if (difficulty == 0) return pick(g.easyHD, g.easyLD);
  if (difficulty == 1) return pick(g.normalHD, g.normalLD);
  return pick(g.hardHD, g.hardLD);
}

// Number and pictures lose 2 alpha per second. From 1.0 the number takes half a second, while the
// pictures start at 0.5 and reach zero after a quarter. The number controls the loop: if it is
// missing or already transparent, the tile is hidden at once.
Routine ComplexButton::fadeOut() {
  float v = num_ ? num_->color.a : 0.0f;
  float g = 0.5f;
  const Element* faded[] = {&rPerfect_, &rDifficulty_, &rBronze_, &rSilver_, &rGold_};
  while (v > 0.0f) {
    const float dt = engine::core::Time::deltaTime();
    v -= 2.0f * dt;
    g -= 2.0f * dt;
    for (const Element* e : faded) {
      if (*e) (*e)->color = {0.5f, 0.5f, 0.5f, g};
    }
    if (num_) num_->color.a = v;
    co_await engine::core::endOfFrame();
  }
  // The glow does not fade; it stays until the number has gone.
  enable(glow_, false);
  for (const Element* e : faded) {
    enable(*e, false);
    if (*e) (*e)->color = kPlainTint;
  }
  // The number's alpha is not reset here; `showRank` restores its colour for ranks 0 to 4.
  if (num_) num_->setEnabled(false);
}

}  // namespace game::ui
