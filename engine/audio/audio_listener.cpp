/*
 * Keeps enabled listeners in a shared list whose last entry is the one heard through. Disabling it
 * hands the role back to the one enabled before it, and pausing the application is passed on to
 * the audio system.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"

namespace engine::audio {
namespace {

// Enabled listeners, the latest last.
std::vector<core::Ref<AudioListener>>& enabledListeners() {
  static std::vector<core::Ref<AudioListener>> listeners;
  return listeners;
}

}  // namespace

void AudioListener::registerType() { core::registerComponent<AudioListener>("AudioListener"); }

void AudioListener::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

AudioListener* AudioListener::current() {
  auto& listeners = enabledListeners();
  while (!listeners.empty() && !listeners.back()) listeners.pop_back();
  return listeners.empty() ? nullptr : listeners.back().get();
}

void AudioListener::onEnable() {
  auto& listeners = enabledListeners();
  // Removing its own entry first prevents duplicates and moves a listener enabled again to the
  // end. Empty references are swept out on the way.
  std::erase_if(listeners, [this](const core::Ref<AudioListener>& l) { return !l || l.get() == this; });
  listeners.emplace_back(this);
}

void AudioListener::onDisable() {
  std::erase_if(enabledListeners(), [this](const core::Ref<AudioListener>& l) { return !l || l.get() == this; });
}

void AudioListener::onApplicationPause(bool paused) {
  if (AudioSystem* system = AudioSystem::current()) system->setPaused(paused);
}

}  // namespace engine::audio
