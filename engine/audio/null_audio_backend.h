#pragma once
// The backend of runs without sound: no device, nothing is heard. Playback positions still
// advance (the audio system keeps them), so clips end and loops wrap as with a device.
#include "engine/audio/audio_backend.h"

namespace engine::audio {

class NullAudioBackend : public AudioBackend {
 public:
  std::string_view name() const override { return "null"; }
  void beginSync(float) override {}
  void syncVoice(uint64_t, const VoiceState&) override {}
  void endSync(float) override {}
  void setPaused(bool) override {}
};

}  // namespace engine::audio
