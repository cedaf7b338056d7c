#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/resources.h"

namespace engine::audio {

namespace {

std::vector<int16_t> toPcm(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    pcm[i] = static_cast<int16_t>(std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  }
  return pcm;
}

}  // namespace

AudioClip::AudioClip(std::vector<float> interleaved, int channels, int frequency)
    : AudioClip(toPcm(interleaved), channels, frequency) {}

AudioClip::AudioClip(std::vector<int16_t> interleaved, int channels, int frequency)
    : data_(std::move(interleaved)), channels_(std::max(channels, 1)), frequency_(std::max(frequency, 1)) {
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

core::Result<std::shared_ptr<AudioClip>> AudioClip::loadFile(const std::filesystem::path& file) {
  using LoadResult = core::Result<std::shared_ptr<AudioClip>>;
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) return LoadResult::failure("[AudioClip]: cannot read " + file.string() + ": " + sf_strerror(nullptr));
  std::vector<int16_t> data;
  if (info.channels > 0 && info.frames > 0) {
    data.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t got = sf_readf_short(sf, data.data(), info.frames);
    data.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)) * static_cast<size_t>(info.channels));
  }
  sf_close(sf);
  if (info.channels <= 0 || info.samplerate <= 0 || data.empty()) {
    return LoadResult::failure("[AudioClip]: no samples in " + file.string());
  }
  return std::make_shared<AudioClip>(std::move(data), info.channels, info.samplerate);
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
