/*
 * Drives the game's scenes headless, one step() at a time. Screen size, store and device live in
 * the fixture and are handed to the runtime by configure(), so they carry over a restart(). Taps
 * and the back key are injected as raw input, with a frame after the press and another after the
 * release so the game sees both.
 */
#include "tests/game/flow/flow_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_runtime.h"

namespace parking::testing {

using engine::scene::SceneManager;

void FlowFixture::configure(engine::runtime::RuntimeOptions& options) {
  options.width = width_;
  options.height = height_;
  options.preferences = borrowed(store_);
  options.device = device_;
}

void FlowFixture::setScreen(int width, int height) {
  width_ = width;
  height_ = height;
  // The new size reaches the runtime only through configure(), hence the restart.
  restart();
}

void FlowFixture::open(std::string_view scene) {
  // A failed ASSERT leaves only this helper; the calling test runs on.
  ASSERT_TRUE(SceneManager::loadSceneNow(scene)) << scene;
  step();
}

bool FlowFixture::runUntilScene(std::string_view scene, float seconds) {
  // At least the simulated time asked for; past it, frames go on while a background load may
  // still be reading on its thread, up to a wall-clock limit.
  const int frames = static_cast<int>(seconds * 60.0f);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // With 9 seconds, 540 frames run in any case; after that the loop goes on until 60 real seconds
  // have passed since the call.
  for (int i = 0; i < frames || std::chrono::steady_clock::now() < deadline; ++i) {
    if (SceneManager::activeSceneName() == scene) return true;
    step();
    if (i >= frames) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop checks before it steps, so the last frame's result still has to be looked at.
  const bool reached = SceneManager::activeSceneName() == scene;
  if (!reached) {
    ADD_FAILURE() << "still in '" << SceneManager::activeSceneName() << "' (last request '"
                  << SceneManager::lastRequestedScene() << "') waiting for '" << scene << "'";
  }
  return reached;
}

void FlowFixture::tap(std::string_view objectPath) {
  engine::core::GameObject* object = engine::core::GameObject::find(objectPath);
  ASSERT_NE(object, nullptr) << objectPath;
  engine::core::Rect r;
  // Text wins when an object carries both kinds of element.
  if (auto* text = object->getComponent<engine::gui::ScreenText>()) {
    r = text->getScreenRect();
  } else if (auto* picture = object->getComponent<engine::gui::ScreenTexture>()) {
    r = picture->getScreenRect();
  } else {
    FAIL() << objectPath << " has no screen element";
  }
  tapAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
}

void FlowFixture::tapAt(engine::core::Vector2 pixel) {
  engine::input::Input::injectMouseMove(pixel);
  engine::input::Input::injectMouseButton(0, true, pixel);
  step();
  engine::input::Input::injectMouseButton(0, false, pixel);
  step();
}

void FlowFixture::pressBack() {
  engine::input::Input::injectKey(engine::input::KeyCode::Escape, true);
  step();
  engine::input::Input::injectKey(engine::input::KeyCode::Escape, false);
  step();
}

}  // namespace parking::testing
