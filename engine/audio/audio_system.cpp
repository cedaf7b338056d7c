/*
 * Runs sound in two halves of a frame: beginFrame moves the sources' positions on, then endFrame
 * turns each source into a VoiceState snapshot and hands it to the backend between beginSync and
 * endSync. Changes made to a source between the two calls are therefore heard in the same frame.
 * The sources come from the shared AudioSource::all() list and the ears from the current listener,
 * so the system itself keeps no state per source.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine::audio {
namespace {

AudioSystem* g_current = nullptr;

struct Ears {
  core::Vector3 position;
  core::Quaternion rotation;
};

// Without a listener the default Ears stand in, so 3D sources are still placed, relative to that
// pose.
Ears currentEars() {
  AudioListener* listener = AudioListener::current();
  if (!listener) return {};
  return {listener->transform().position(), listener->transform().rotation()};
}

// The generation sits above the slot, so two handles with slot 5 but generations 1 and 2 get
// different keys and do not share a voice in the backend.
uint64_t keyOf(const AudioSource& source) {
  core::Handle h = source.handle();
  return (static_cast<uint64_t>(h.generation) << 32) | h.slot;
}

// Volume falls as minDistance / distance between the two distances, blended in by spatialBlend.
void placeInSpace(const AudioSource& source, const Ears& ears, VoiceState& voice) {
  float blend = core::mathf::clamp01(source.spatialBlend);
  if (blend <= 0.0f) return;
  core::Vector3 offset = source.transform().position() - ears.position;
  float distance = offset.magnitude();
  // The floor keeps the division below defined when minDistance is 0; raising farthest to nearest
  // keeps the bounds of std::clamp in order.
  float nearest = std::max(source.minDistance, 1e-3f);
  float farthest = std::max(source.maxDistance, nearest);
  float attenuation = nearest / std::clamp(distance, nearest, farthest);
  // With minDistance 1, distance 4 and blend 0.5, attenuation is 0.25 and the gain is multiplied
  // by 0.625.
  voice.gain *= core::mathf::lerp(1.0f, attenuation, blend);
  if (distance > 1e-4f) {
    // Turned into the listener's space and scaled to length blend, so a half-blended source gets a
    // direction of length 0.5.
    voice.direction = (core::Quaternion::inverse(ears.rotation) * offset) * (blend / distance);
  }
}

VoiceState voiceOf(const AudioSource& source, const Ears& ears) {
  VoiceState voice;
  voice.clip = source.clip;
  voice.state = source.state();
  voice.time = source.time();
  voice.cue = source.cue();
  voice.gain = source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f);
  voice.pitch = std::max(source.pitch, 0.0f);
  voice.loop = source.loop;
  placeInSpace(source, ears, voice);
  return voice;
}

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
  g_current = this;
}

AudioSystem::~AudioSystem() {
  core::World::current().removeSystem(this);
  if (g_current == this) g_current = nullptr;
}

void AudioSystem::registerTypes() {
  AudioClip::registerLoader();
  AudioSource::registerType();
  AudioListener::registerType();
}

std::unique_ptr<AudioBackend> AudioSystem::openBackend(AudioOutput output) {
  if (output == AudioOutput::None) return std::make_unique<NullAudioBackend>();
  auto device = output == AudioOutput::Loopback ? OpenAlBackend::Device::Loopback : OpenAlBackend::Device::Default;
  if (auto backend = OpenAlBackend::open(device)) return backend;
  core::Log::warning("[Audio]: no sound device could be opened, sound is off");
  return std::make_unique<NullAudioBackend>();
}

AudioSystem* AudioSystem::current() { return g_current; }

void AudioSystem::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  backend_->setPaused(paused);
}

void AudioSystem::beginFrame() {
  if (paused_) return;
  double seconds = core::Time::unscaledDeltaTime();
  for (AudioSource* source : AudioSource::all()) source->advance(seconds);
}

void AudioSystem::endFrame() {
  Ears ears = currentEars();
  backend_->beginSync(AudioListener::volume());
  for (AudioSource* source : AudioSource::all()) backend_->syncVoice(keyOf(*source), voiceOf(*source, ears));
  // Zero seconds while paused, so a loopback backend mixes no new frames.
  backend_->endSync(paused_ ? 0.0f : core::Time::unscaledDeltaTime());
}

}  // namespace engine::audio
