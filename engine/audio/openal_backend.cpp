/*
 * Mirrors the audio system's sources as OpenAL sources, one voice per key. A round is beginSync,
 * then syncVoice for every living source, then endSync, which drops the voices not seen in the
 * round and the buffers whose clips are gone. Within a round a voice is either restarted (new, new
 * cue or new clip) or just follows its play state, so OpenAL plays on undisturbed between jumps.
 * Clip data is uploaded once and shared by the voices through the buffer cache. On a loopback
 * device endSync also renders the round's sound into memory.
 */
#include "engine/audio/openal_backend.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine::audio {

// Owns the device, the context and everything made in it. The destructor also handles a
// half-opened state, so a failed open needs no cleanup of its own.
struct OpenAlBackend::Impl {
  struct Buffer {
    // Weak, so the cache does not keep a clip alive; purgeBuffers deletes the buffer once the clip
    // has expired.
    std::weak_ptr<AudioClip> clip;
    ALuint id = 0;
  };
  struct Voice {
    ALuint source = 0;
    // Shared, so the clip cannot expire, and its buffer cannot be purged, while this source still
    // has the buffer attached.
    std::shared_ptr<AudioClip> clip;
    uint32_t cue = 0;
    // The state last passed to syncVoice, not what OpenAL reports: a sound that ran out by itself
    // can still be Playing here.
    AudioSource::State applied = AudioSource::State::Stopped;
    bool fresh = true;
    bool seen = false;
    bool held = false;  // to be played when the application resumes
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  int frequency = 44100;
  // The fraction of a frame left over from earlier rounds.
  double owedFrames = 0.0;
  std::vector<float> mix;
  std::unordered_map<const AudioClip*, Buffer> buffers;
  std::unordered_map<uint64_t, Voice> voices;
  bool paused = false;
  bool warnedSources = false;

  ~Impl();
  bool openDefault();
  bool openLoopback();
  bool makeContext(const ALCint* attributes);

  ALuint bufferFor(const std::shared_ptr<AudioClip>& clip);
  void purgeBuffers();
  bool ensureSource(Voice& voice);
  void setProperties(const Voice& voice, const VoiceState& state);
  void restart(Voice& voice, const VoiceState& state);
  void follow(Voice& voice, const VoiceState& state);
  void play(Voice& voice);
  void release(Voice& voice);
  void render(float seconds);
};

// Sources go before buffers because OpenAL refuses to delete a buffer that is attached to a
// source; the context goes before its device.
OpenAlBackend::Impl::~Impl() {
  for (auto& [key, voice] : voices) release(voice);
  voices.clear();
  for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer.id);
  buffers.clear();
  if (context) {
    // A context must not be current when it is destroyed.
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
  if (device) alcCloseDevice(device);
}

bool OpenAlBackend::Impl::makeContext(const ALCint* attributes) {
  // Stored before it is checked, so that the destructor frees it even when making it current
  // fails.
  context = alcCreateContext(device, attributes);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) return false;
  // Distance attenuation is the audio system's; OpenAL only places the sound around the listener.
  alDistanceModel(AL_NONE);
  return true;
}

bool OpenAlBackend::Impl::openDefault() {
  device = alcOpenDevice(nullptr);
  return device && makeContext(nullptr);
}

bool OpenAlBackend::Impl::openLoopback() {
  loopback = true;
  // The extension is checked first because the SOFT loopback functions depend on it.
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return false;
  device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!device) return false;
  if (alcIsRenderFormatSupportedSOFT(device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) return false;
  // Pairs of name and value ended by 0; the format must match the interleaved stereo floats that
  // render reads into mix.
  const ALCint attributes[] = {ALC_FREQUENCY,      frequency,      ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,    ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               0};
  return makeContext(attributes);
}

// Returns the cached buffer or uploads the clip. 0 stands for no buffer, so an empty clip or a
// failed upload leaves the source silent; a failure is not cached.
ALuint OpenAlBackend::Impl::bufferFor(const std::shared_ptr<AudioClip>& clip) {
  if (!clip || clip->samples() == 0) return 0;
  auto found = buffers.find(clip.get());
  if (found != buffers.end()) {
    if (found->second.clip.lock() == clip) return found->second.id;
    // A clip that went away left its buffer behind at the same address; no voice holds it.
    alDeleteBuffers(1, &found->second.id);
    buffers.erase(found);
  }
  const bool stereo = clip->channels() >= 2;
  // Mono and stereo clips go to OpenAL as they are; of more channels the first two are kept.
  std::vector<int16_t> firstTwo;
  // May point into the clip's own data, so the samples must not be released before alBufferData
  // has copied them.
  const std::vector<int16_t>* pcm = &clip->data();
  if (clip->channels() > 2) {
    firstTwo.resize(static_cast<size_t>(clip->samples()) * 2);
    for (int f = 0; f < clip->samples(); ++f) {
      for (int c = 0; c < 2; ++c) {
        // Samples are interleaved: in a six-channel clip, frame 2 of channel 1 is read from index
        // 13 and written to index 5.
        firstTwo[static_cast<size_t>(f) * 2 + c] = clip->data()[static_cast<size_t>(f) * clip->channels() + c];
      }
    }
    pcm = &firstTwo;
  }
  Buffer buffer{clip, 0};
  // Clears an older error, so that the check below sees just this upload.
  alGetError();
  alGenBuffers(1, &buffer.id);
  alBufferData(buffer.id, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm->data(),
               static_cast<ALsizei>(pcm->size() * sizeof(int16_t)), clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer.id);
    return 0;
  }
  buffers[clip.get()] = buffer;
  // OpenAL keeps its own copy.
  clip->releaseSamples();
  return buffer.id;
}

void OpenAlBackend::Impl::purgeBuffers() {
  for (auto it = buffers.begin(); it != buffers.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = buffers.erase(it);
    } else {
      ++it;
    }
  }
}

// Gives the voice an OpenAL source if it has none. On failure source stays 0, so the next round
// tries again, but the warning is logged once per backend.
bool OpenAlBackend::Impl::ensureSource(Voice& voice) {
  if (voice.source) return true;
  alGetError();
  alGenSources(1, &voice.source);
  if (alGetError() == AL_NO_ERROR) {
    // Positions are relative to the listener, which fits the listener-space direction in
    // VoiceState; the OpenAL listener itself need not be moved.
    alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    return true;
  }
  voice.source = 0;
  if (!warnedSources) core::Log::warning("[Audio]: out of sound voices; some sources stay silent");
  warnedSources = true;
  return false;
}

void OpenAlBackend::Impl::setProperties(const Voice& voice, const VoiceState& state) {
  alSourcef(voice.source, AL_GAIN, std::max(state.gain, 0.0f));
  alSourcef(voice.source, AL_PITCH, std::max(state.pitch, 0.0f));
  alSourcei(voice.source, AL_LOOPING, state.loop ? AL_TRUE : AL_FALSE);
  // Our space is left-handed with z ahead; OpenAL's is right-handed with -z ahead.
  alSource3f(voice.source, AL_POSITION, state.direction.x, state.direction.y, -state.direction.z);
}

// Brings the source to the state's clip and time from a full stop, which OpenAL requires before
// the buffer may be changed. A paused state sets the offset without playing, so a later follow
// starts from there.
void OpenAlBackend::Impl::restart(Voice& voice, const VoiceState& state) {
  alSourceStop(voice.source);
  if (voice.clip != state.clip) {
    // Detached before the old clip is let go: bufferFor may delete a stale buffer, which would
    // fail while it is attached.
    alSourcei(voice.source, AL_BUFFER, 0);
    voice.clip = state.clip;
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(bufferFor(voice.clip)));
  }
  if (state.state != AudioSource::State::Stopped) {
    // Kept by a stopped source and used by its next play.
    alSourcef(voice.source, AL_SEC_OFFSET, static_cast<float>(state.time));
    if (state.state == AudioSource::State::Playing) play(voice);
  }
}

// While the application is paused the start is only noted in held; setPaused(false) carries it
// out.
void OpenAlBackend::Impl::play(Voice& voice) {
  voice.held = paused;
  if (!paused) alSourcePlay(voice.source);
}

// Acts on changes of state alone. Calling alSourcePlay again on a playing source would start it
// from the beginning.
void OpenAlBackend::Impl::follow(Voice& voice, const VoiceState& state) {
  if (state.state == voice.applied) return;
  if (state.state == AudioSource::State::Paused) {
    alSourcePause(voice.source);
  } else if (state.state == AudioSource::State::Playing) {
    play(voice);
  } else if (state.state == AudioSource::State::Stopped) {
    alSourceStop(voice.source);
  }
}

void OpenAlBackend::Impl::release(Voice& voice) {
  if (!voice.source) return;
  alSourceStop(voice.source);
  alSourcei(voice.source, AL_BUFFER, 0);
  alDeleteSources(1, &voice.source);
  voice.source = 0;
}

void OpenAlBackend::Impl::render(float seconds) {
  owedFrames += std::max(seconds, 0.0f) * static_cast<double>(frequency);
  auto frames = static_cast<ALCsizei>(std::floor(owedFrames));
  owedFrames -= frames;
  // Two floats per frame; with no whole frame due, the mix is left empty.
  mix.assign(static_cast<size_t>(frames) * 2, 0.0f);
  if (frames > 0) alcRenderSamplesSOFT(device, mix.data(), frames);
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlBackend::~OpenAlBackend() {
  // Runs before impl_ is destroyed, so the deletes in its destructor reach this context and not
  // another backend's.
  if (impl_->context) alcMakeContextCurrent(impl_->context);
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(Device device, int frequency) {
  auto impl = std::make_unique<Impl>();
  impl->frequency = frequency;
  bool opened = device == Device::Loopback ? impl->openLoopback() : impl->openDefault();
  // Dropping impl closes whatever had been opened so far.
  if (!opened) return nullptr;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

std::string_view OpenAlBackend::name() const { return impl_->loopback ? "OpenAL loopback" : "OpenAL"; }

void OpenAlBackend::beginSync(float masterVolume) {
  // Another backend may have made its context current since the last round.
  if (alcGetCurrentContext() != impl_->context) alcMakeContextCurrent(impl_->context);
  alListenerf(AL_GAIN, std::clamp(masterVolume, 0.0f, 1.0f));
}

void OpenAlBackend::syncVoice(uint64_t key, const VoiceState& state) {
  Impl::Voice& voice = impl_->voices[key];
  // Set before the early return below, so a voice without a source keeps its entry, still fresh,
  // and is fully restarted once it gets one.
  voice.seen = true;
  if (!impl_->ensureSource(voice)) return;
  impl_->setProperties(voice, state);
  if (voice.fresh || voice.cue != state.cue || voice.clip != state.clip) {
    impl_->restart(voice, state);
  } else {
    impl_->follow(voice, state);
  }
  voice.fresh = false;
  voice.cue = state.cue;
  voice.applied = state.state;
}

void OpenAlBackend::endSync(float seconds) {
  for (auto it = impl_->voices.begin(); it != impl_->voices.end();) {
    if (!it->second.seen) {
      impl_->release(it->second);
      it = impl_->voices.erase(it);
    } else {
      // Cleared for the next round, where syncVoice must set it again.
      it->second.seen = false;
      ++it;
    }
  }
  // After the releases above, since a dropped voice may have held the last reference to its clip.
  impl_->purgeBuffers();
  if (impl_->loopback) impl_->render(seconds);
}

// Pauses or resumes the voices whose own state is Playing; those paused by their source stay
// paused.
void OpenAlBackend::setPaused(bool paused) {
  if (paused == impl_->paused) return;
  impl_->paused = paused;
  for (auto& [key, voice] : impl_->voices) {
    if (!voice.source || voice.applied != AudioSource::State::Playing) continue;
    // OpenAL is asked for the real state, so a sound that ended by itself is not played again on
    // resume. A held voice is not paused in OpenAL, hence the separate test.
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) {
      alSourcePause(voice.source);
    } else if (!paused && (state == AL_PAUSED || voice.held)) {
      alSourcePlay(voice.source);
    }
    voice.held = false;
  }
}

const std::vector<float>& OpenAlBackend::lastMix() const { return impl_->mix; }

int OpenAlBackend::frequency() const { return impl_->frequency; }

}  // namespace engine::audio
