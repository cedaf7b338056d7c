#pragma once
// What one run of the runtime is made of: headless or in a window, the screen size, where the
// content lives, the platform services and the seed. A service left empty is made with a sound
// default by the runtime.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/window/window.h"

namespace engine::android {
class DesktopAdPlugin;
class JavaBridge;
}  // namespace engine::android
namespace engine::platform {
class DeviceServices;
class HttpClient;
class PreferenceStore;
}  // namespace engine::platform

namespace engine::runtime {

struct RuntimeOptions {
  // Without a window there is no OpenGL: nothing is drawn, everything else runs as in a window.
  bool headless = true;
  // The screen size in pixels; a window opens at this size.
  int width = 1280;
  int height = 720;
  // Further window settings (title, hidden, vsync) when not headless; its size comes from above.
  window::WindowOptions window;
  // Folders searched for resources, in order.
  std::vector<std::filesystem::path> contentRoots;

  // Empty: an in-memory store.
  std::shared_ptr<platform::PreferenceStore> preferences;
  // Empty: a client whose every request fails at once.
  std::shared_ptr<platform::HttpClient> http;
  // Empty: the desktop bridge with the stand-in ad plug-in in it.
  std::shared_ptr<android::JavaBridge> bridge;
  // The stand-in plug-in behind that desktop bridge, whose ads the runtime draws over the game
  // (a test sets its delays); empty: one of the runtime's own. Unused when `bridge` is given.
  std::shared_ptr<android::DesktopAdPlugin> adPlugin;
  // Empty: headless device services (the machine's memory and language, the default data folder).
  std::shared_ptr<platform::DeviceServices> device;

  // The seed of the game's random numbers.
  uint64_t seed = 1;
  audio::AudioOutput audio = audio::AudioOutput::None;
};

}  // namespace engine::runtime
