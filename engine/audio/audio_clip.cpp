/*
 * Stores sound as interleaved 16-bit samples, either given in memory or decoded from a file
 * through libsndfile. loadFile() reads just the header, so such a clip starts released; data()
 * decodes on demand and releaseSamples() returns it to that state. Decoding changes mutable
 * members inside a const method without a lock, so callers must not race on the first data() call.
 */
#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/log.h"
#include "engine/scene/resources.h"

namespace engine::audio {

namespace {

std::vector<int16_t> toPcm(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // Clamping first keeps the product in int16_t range: 2.0 becomes 32767 and -1.0 becomes
    // -32767.
    pcm[i] = static_cast<int16_t>(std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  }
  return pcm;
}

}  // namespace

AudioClip::AudioClip(std::vector<float> interleaved, int channels, int frequency)
    : AudioClip(toPcm(interleaved), channels, frequency) {}

AudioClip::AudioClip(std::vector<int16_t> interleaved, int channels, int frequency)
    : data_(std::move(interleaved)), channels_(std::max(channels, 1)), frequency_(std::max(frequency, 1)) {
  // Integer division drops a partial frame: 5 values in 2 channels give 2 frames, and the resize
  // keeps 4 values.
  samples_ = static_cast<int>(data_.size() / static_cast<size_t>(channels_));
  data_.resize(static_cast<size_t>(samples_) * channels_);
  data_.shrink_to_fit();
}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency) {
  auto clip = std::make_shared<AudioClip>(std::move(interleaved), channels, frequency);
  clip->setName(std::move(name));
  return clip;
}

AudioClip::AudioClip(FromFile, std::filesystem::path file, int channels, int frequency, int samples)
    : channels_(channels), frequency_(frequency), samples_(samples), file_(std::move(file)), released_(true) {}

core::Result<std::shared_ptr<AudioClip>> AudioClip::loadFile(const std::filesystem::path& file) {
  using LoadResult = core::Result<std::shared_ptr<AudioClip>>;
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  // With no handle to ask, sf_strerror(nullptr) reports why the last open failed.
  if (!sf) return LoadResult::failure("[AudioClip]: cannot read " + file.string() + ": " + sf_strerror(nullptr));
  sf_close(sf);
  const sf_count_t values = info.channels > 0 ? info.frames * info.channels : 0;
  // The upper limit also guarantees that the frame count fits the int it is cast to below.
  if (info.channels <= 0 || info.samplerate <= 0 || info.frames <= 0 ||
      values > std::numeric_limits<int32_t>::max()) {
    return LoadResult::failure("[AudioClip]: no samples in " + file.string());
  }
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<AudioClip>(
      new AudioClip(FromFile{}, file, info.channels, info.samplerate, static_cast<int>(info.frames)));
}

const std::vector<int16_t>& AudioClip::data() const {
  if (!released_) return data_;
  // As long as the header said; a file that changed or went short since is silent past its end.
  data_.assign(static_cast<size_t>(samples_) * channels_, 0);
  SF_INFO info{};
  if (SNDFILE* sf = sf_open(file_.c_str(), SFM_READ, &info)) {
    // Skipped when the channel count has changed, since a frame would no longer fit the buffer's
    // layout; the zeros then remain.
    if (info.channels == channels_) sf_readf_short(sf, data_.data(), samples_);
    sf_close(sf);
  }
  released_ = false;
  return data_;
}

void AudioClip::releaseSamples() {
  if (file_.empty() || released_) return;
  // Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity.
  // Element pointers taken from data() become invalid.
  std::vector<int16_t>().swap(data_);
  released_ = true;
}

void AudioClip::registerLoader() {
  scene::Resources::registerLoader(kAssetKind, {".wav", ".ogg"},
                                   [](const std::filesystem::path& file, const std::string&) -> scene::Resources::LoadResult {
                                     auto clip = loadFile(file);
                                     if (!clip) return scene::Resources::LoadResult::failure(clip.error());
                                     return std::shared_ptr<core::Asset>(clip.value());
                                   });
}

}  // namespace engine::audio
