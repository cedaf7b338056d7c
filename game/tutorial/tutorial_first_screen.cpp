/*
 * Takes taps through two stages: the first accepted one swaps the notice for the question, and a
 * later one picks the scene to load by where it was released. cd is the shared lock: update
 * ignores taps while it is set, and lockTaps clears it after its wait.
 */
#include "game/tutorial/tutorial_first_screen.h"

#include "engine/core/component_registry.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"

namespace game::tutorial {
namespace {

using engine::input::Input;

// Where the primary pointer was released this frame (the left mouse button or a finger).
bool releasedAt(engine::core::Vector2& at) {
  if (Input::getMouseButtonUp(0)) {
    at = Input::mousePosition();
    return true;
  }
  for (const auto& t : Input::touches()) {
    if (t.phase == engine::input::TouchPhase::Ended) {
      at = t.position;
      return true;
    }
  }
  return false;
}

bool shown(const engine::core::Ref<engine::gui::ScreenTexture>& e) { return e && e->enabled(); }

void show(const engine::core::Ref<engine::gui::ScreenTexture>& e, bool on) {
  if (e) e->setEnabled(on);
}

}  // namespace

void TutorialFirstScreen::registerType() {
  using T = TutorialFirstScreen;
  engine::core::registerComponent<T>("TutorialFirstScreen")
      .field("notice", &T::notice)
      .field("tutStart", &T::tutStart)
      .field("stepNotice", &T::stepNotice)
      .field("cd", &T::cd)
      .field("yes", &T::yes)
      .field("skip", &T::skip);
}

void TutorialFirstScreen::start() {
  show(notice, true);
  show(tutStart, false);
  const float w = static_cast<float>(engine::core::Screen::width());
  const float h = static_cast<float>(engine::core::Screen::height());
  // On a 1000 by 600 screen yes spans x 510 to 1000 and skip 0 to 490, both y 150 to 300. The 20
  // pixels between them belong to neither, so a tap there does nothing.
  yes = engine::core::Rect(0.51f * w, 0.25f * h, 0.49f * w, 0.25f * h);
  skip = engine::core::Rect(0.0f, 0.25f * h, 0.49f * w, 0.25f * h);
  startRoutine(lockTaps());
}

void TutorialFirstScreen::update() {
  if (cd) return;
  engine::core::Vector2 at;
  if (!releasedAt(at)) return;
  if (stepNotice) {
    stepNotice = false;
    startRoutine(lockTaps());
    show(notice, false);
    show(tutStart, true);
  }
  // cd is tested again because lockTaps has been started above: the tap that dismisses the notice
  // must not also answer the question.
  if (cd || !shown(tutStart)) return;
  if (yes.contains(at)) {
    engine::scene::SceneManager::loadScene(kTutorialScene);
  } else if (skip.contains(at)) {
    engine::scene::SceneManager::loadScene(kSkipScene);
  }
}

engine::core::Routine TutorialFirstScreen::lockTaps() {
  cd = true;
  co_await engine::core::waitSeconds(kTapLock);
  cd = false;
}

}  // namespace game::tutorial
