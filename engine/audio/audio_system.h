#pragma once
// The sound service in the frame: moves every source's playback position on by the real frame
// time once per frame, works out 3D volume and direction from the listener, and keeps the
// backend's voices in step. The app makes one, chooses its output and adds it to the world.
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/core/frame_system.h"

namespace engine::audio {

enum class AudioOutput {
  None,      // no device: the null backend
  Device,    // the default sound device; the null backend when there is none
  Loopback,  // mixed into memory by OpenAL, deterministically
};

class AudioSystem : public core::FrameSystem {
 public:
  // With no backend, the null one.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Registers the clip loader and the AudioSource and AudioListener components.
  static void registerTypes();
  // The backend for an output. A device that cannot be opened gives the null backend and one
  // log line saying that sound is off.
  static std::unique_ptr<AudioBackend> openBackend(AudioOutput output);
  // The audio system made last that still exists, if any.
  static AudioSystem* current();

  AudioBackend& backend() { return *backend_; }
  // While paused (the application is), positions hold and nothing is heard.
  void setPaused(bool paused);
  bool paused() const { return paused_; }

  void beginFrame() override;
  void endFrame() override;

 private:
  std::unique_ptr<AudioBackend> backend_;
  bool paused_ = false;
};

}  // namespace engine::audio
