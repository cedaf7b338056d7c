#pragma once
// The game's own scenes of the loop outside the missions, run headless on a store that outlives
// the runtime (so `restart()` is the next launch), with taps on the real screen elements.
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "tests/support/game_fixture.h"

namespace parking::testing {

class FlowFixture : public GameFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override;
  // The next launch, on a screen of this size (the store and the device stay).
  void setScreen(int width, int height);

  // Loads a scene as a scene change would and runs its first frame.
  void open(std::string_view scene);
  // Runs frames until the active scene is `scene`; true when it is. Frames run for at least
  // `seconds`, then on while a loader's background load (which takes real time, where headless
  // frames take almost none) may still finish.
  bool runUntilScene(std::string_view scene, float seconds);
  // A press and release at the centre of the screen element (text or texture) on the object.
  void tap(std::string_view objectPath);
  void tapAt(engine::core::Vector2 pixel);
  // The back key, pressed and released.
  void pressBack();

  int width_ = 1280, height_ = 720;
  engine::platform::MemoryPreferenceStore store_;
  std::shared_ptr<engine::platform::HeadlessDeviceServices> device_ =
      std::make_shared<engine::platform::HeadlessDeviceServices>();
};

}  // namespace parking::testing
