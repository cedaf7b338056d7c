#pragma once
// The ears of the scene, usually on the camera: 3D sources are heard from its position and
// orientation. The master volume scales everything that is heard.
#include "engine/core/component.h"

namespace engine::audio {

class AudioListener : public core::Component {
 public:
  static void registerType();

  // Master volume, 0..1.
  static float volume() { return volume_; }
  static void setVolume(float volume);

  // The listener enabled last that is still enabled; null when there is none (sources are then
  // heard from the origin).
  static AudioListener* current();

  void onEnable() override;
  void onDisable() override;
  // Pauses all sound while the application is paused.
  void onApplicationPause(bool paused) override;

 private:
  static inline float volume_ = 1.0f;
};

}  // namespace engine::audio
