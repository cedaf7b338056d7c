/*
 * Runs the tour as a step counter: start sets up the camera target, text and overlay, update
 * glides the camera towards the entry at index, and taps advance it. switchEntry applies a step's
 * text and one-off effects, while timed work such as the tap lock, countdown and fades runs in
 * routines beside update. They share index, overclicking_ and finished_; once finished_ is set,
 * taps are ignored and hasFinished leads to the next scene.
 */
#include "game/tutorial/tutorial_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"

namespace game::tutorial {

using engine::core::Color;
using engine::core::Rect;
using engine::core::Time;
using engine::core::Vector3;
namespace mathf = engine::core::mathf;

namespace {

constexpr float kHdOffsetFactor = 2.15f;
const Vector3 kNpcStart{30.5f, 0.0f, 28.0f};

// A tap is the release of the primary pointer: the left mouse button or a finger.
bool tapped() {
  if (engine::input::Input::getMouseButtonUp(0)) return true;
  for (const auto& t : engine::input::Input::touches()) {
    if (t.phase == engine::input::TouchPhase::Ended) return true;
  }
  return false;
}

void show(const engine::core::Ref<engine::gui::ScreenTexture>& e, bool shown) {
  if (e) e->setEnabled(shown);
}

}  // namespace

void TutorialController::registerType() {
  using E = TutEntries;
  engine::core::registerStruct<E>("TutorialController/TutEntries")
      .field("name", &E::name)
      .field("Dialog", &E::Dialog)
      .field("CamPos", &E::CamPos)
      .field("TargetPos", &E::TargetPos)
      .field("English", &E::English)
      .field("German", &E::German)
      .field("Russian", &E::Russian);
  using T = TutorialController;
  engine::core::registerComponent<T>("TutorialController")
      .field("Entry", &T::Entry)
      .field("Fields", &T::Fields)
      .field("myTransform", &T::myTransform)
      .field("myLookAt", &T::myLookAt)
      .field("index", &T::index)
      .field("myText", &T::myText)
      .field("FontLd", &T::FontLd)
      .field("FontHd", &T::FontHd)
      .field("overlay", &T::overlay)
      .field("tutbox", &T::tutbox)
      .field("spinTouchTex", &T::spinTouchTex)
      .field("npcStarter", &T::npcStarter);
}

const std::string& TutorialController::textFor(const TutEntries& entry, const std::string& language) {
  if (language == "English") return entry.English;
  if (language == "German") return entry.German;
  return entry.Russian;
}

void TutorialController::start() {
  if (!myTransform) myTransform = &transform();
  // The target starts at the camera's own position and then glides to the entry's target; one
  // assigned in the scene is replaced.
  auto* target = engine::core::GameObject::create("myCamTarget");
  target->transform().setPosition(myTransform->position());
  myLookAt = &target->transform();

  const float w = static_cast<float>(engine::core::Screen::width());
  const float h = static_cast<float>(engine::core::Screen::height());
  if (overlay) overlay->pixelInset = Rect(-2.0f, -2.0f, w + 4.0f, h + 4.0f);
  if (myText) {
    const bool hd = data::IO::Settings::IsHD();
    myText->setFont(hd ? FontHd : FontLd);
    if (hd) myText->pixelOffset = myText->pixelOffset * kHdOffsetFactor;
  }
  // The same top-centre band as the driving controls' camera-spin area.
  spinTouchArea_ = Rect(0.375f * w, h - h / 3.0f, 0.25f * w, h / 3.0f);
  if (spinTouchTex) spinTouchTex->pixelInset = spinTouchArea_;

  startRoutine(dialogOverlay(false, 3.0f));
  switchEntry();
}

void TutorialController::update() {
  if (Entry.empty()) return;
  // index is a public field, so it is clamped before it selects an entry.
  const size_t step = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(Entry.size()) - 1));
  const TutEntries& e = Entry[step];
  const float dt = Time::deltaTime();
  if (myTransform && e.CamPos) {
    // Each frame covers a fraction of the distance left, about 1/30 at 60 frames per second, so
    // the camera slows as it arrives. The look target below uses 3 instead of 2 and settles
    // sooner.
    myTransform->setPosition(Vector3::lerp(myTransform->position(), e.CamPos->position(), 2.0f * dt));
  }
  if (myLookAt && e.TargetPos) {
    myLookAt->setPosition(Vector3::lerp(myLookAt->position(), e.TargetPos->position(), 3.0f * dt));
  }
  if (myTransform && myLookAt) myTransform->lookAt(*myLookAt);

  if (tapped() && !overclicking_ && !finished_) onTap();
}

void TutorialController::onTap() {
  startRoutine(overclick());
  // The last entry is kept for the closing view, so with 8 entries taps step index up to 6 and the
  // next one finishes. The cast to int matters: with a single entry the limit is -1, where an
  // unsigned size would wrap round to a huge number.
  if (index < static_cast<int>(Entry.size()) - 2) {
    ++index;
    switchEntry();
  } else {
    finished_ = true;
    startRoutine(hasFinished());
  }
}

void TutorialController::switchEntry() {
  if (index < 0 || index >= static_cast<int>(Entry.size())) return;
  if (myText) myText->text = textFor(Entry[static_cast<size_t>(index)], data::IO::Settings::SysLang());
  show(spinTouchTex, false);
  // These effects are tied to an entry's position in the list, so inserting or moving entries
  // pairs them with other texts.
  switch (index) {
    case 0: startRoutine(callFieldStats(true)); break;
    case 1:
      for (int i = kFirstCamButton; i <= kLastCamButton; ++i) blendField(i, true);
      show(spinTouchTex, true);
      break;
    case 5:
      blendField(kSection, true);
      startRoutine(countSectionTime());
      break;
    case 6:
      if (npcStarter) npcStarter->setPosition(kNpcStart);
      break;
    default: break;
  }
}

engine::core::Routine TutorialController::overclick() {
  overclicking_ = true;
  co_await engine::core::waitSeconds(kTapLock);
  overclicking_ = false;
}

// Both directions wait a second first. The values are set only on the way in, so the elements go
// out with whatever they last showed.
engine::core::Routine TutorialController::callFieldStats(bool blendIn) {
  co_await engine::core::waitSeconds(1.0f);
  if (blendIn) {
    if (auto* f = field(kSpeed)) f->setText(0, "", false);
    if (auto* f = field(kLives)) f->setText(3, "", false);
    if (auto* f = field(kZones)) f->setText(1, "/2", false);
  }
  for (int i : {kSpeed, kLives, kZones}) blendField(i, blendIn);
}

engine::core::Routine TutorialController::countSectionTime() {
  const float startedAt = Time::timeSinceLevelLoad();
  while (true) {
    // Rounding gives 12 for the first half second and reaches 0 about 11.5 s in. The text is set
    // before the test, so the 0 is still written before the element goes.
    const int remaining = mathf::roundToInt(kSectionSeconds - (Time::timeSinceLevelLoad() - startedAt));
    if (auto* f = field(kSection)) f->setText(remaining, "", false);
    if (remaining <= 0) break;
    co_await engine::core::nextFrame();
  }
  blendField(kSection, false);
}

engine::core::Routine TutorialController::hasFinished() {
  // Sends the camera to the closing entry through update; switchEntry is not called, so that
  // entry's text is not applied.
  index = static_cast<int>(Entry.size()) - 1;
  show(tutbox, false);
  if (myText) myText->setEnabled(false);
  startRoutine(callFieldStats(false));
  startRoutine(dialogOverlay(true, 3.0f));
  engine::platform::PreferenceStore::current().setInt(kDoneKey, 1);
  // Four seconds outlast the 3 s fade started above, so it is over before the scene changes.
  co_await engine::core::waitSeconds(4.0f);
  engine::scene::SceneManager::loadScene(kNextScene);
}

engine::core::Routine TutorialController::dialogOverlay(bool fadeIn, float duration) {
  if (!overlay) co_return;
  overlay->color = Color{0.5f, 0.5f, 0.5f, fadeIn ? 0.0f : 0.8f};
  overlay->setEnabled(true);
  float elapsed = 0.0f;
  float remaining = duration;
  while (remaining > 0.01f) {
    remaining = duration - elapsed;
    // f runs from 1 down to 0: fading in raises alpha from 0 to 0.8, fading out lowers it from 1
    // to 0. Halfway through 3 s, f is 0.5 and alpha 0.4 or 0.5. The clamp catches the overshoot of
    // the last frame.
    const float f = mathf::clamp(remaining / duration, 0.0f, 1.0f);
    overlay->color.a = fadeIn ? mathf::lerp(0.8f, 0.0f, f) : mathf::lerp(0.0f, 1.0f, f);
    co_await engine::core::nextFrame();
    elapsed += Time::deltaTime();
  }
  if (!fadeIn) overlay->setEnabled(false);
}

void TutorialController::blendField(int i, bool blendIn) {
  if (auto* f = field(i)) f->blend(blendIn);
}

// An index out of range gives null, so a short Fields list just leaves elements out; callers test
// the result.
ui::HudElement* TutorialController::field(int i) const {
  if (i < 0 || i >= static_cast<int>(Fields.size())) return nullptr;
  return Fields[static_cast<size_t>(i)].get();
}

}  // namespace game::tutorial
