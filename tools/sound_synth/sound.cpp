/*
 * Builds and edits sample buffers kept as one interleaved vector of frames_ times channels_
 * values. Length changes go through resize, which keeps the two in step and fills new frames with
 * silence. The echo and fades work within the current length, so room for a tail has to be added
 * before calling echo.
 */
#include "tools/sound_synth/sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::sound_synth {

Sound::Sound(int frames, int channels)
    : data_(static_cast<size_t>(std::max(frames, 0)) * std::max(channels, 1), 0.0f),
      frames_(std::max(frames, 0)),
      channels_(std::max(channels, 1)) {}

Sound Sound::ofSeconds(double seconds, int channels) { return Sound(framesOf(seconds), channels); }

int Sound::framesOf(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

void Sound::resize(int frames) {
  frames_ = std::max(frames, 0);
  data_.resize(static_cast<size_t>(frames_) * channels_, 0.0f);
}

void Sound::mix(const Sound& other, double atSeconds, float gain, float pan) {
  const int start = framesOf(atSeconds);
  if (start + other.frames_ > frames_) resize(start + other.frames_);
  // Pan -1..1 maps to 0..pi/2. The sqrt2 factor makes the centre 1.0 on both sides, while hard
  // left gives about 1.414 and 0.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
  const auto left = static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
  const auto right = static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
  for (int f = 0; f < other.frames_; ++f) {
    // With a negative start time, the part before frame 0 is dropped.
    if (start + f < 0) continue;
    for (int c = 0; c < channels_; ++c) {
      if (other.channels_ == channels_) {
        at(start + f, c) += other.at(f, c) * gain;
      } else if (other.channels_ == 1) {
        at(start + f, c) += other.at(f) * gain * (c == 0 ? left : right);
      } else {
        at(start + f, c) += 0.5f * (other.at(f, 0) + other.at(f, 1)) * gain;
      }
    }
  }
}

void Sound::scale(float gain) {
  for (float& v : data_) v *= gain;
}

float Sound::peak() const {
  float p = 0.0f;
  for (float v : data_) p = std::max(p, std::abs(v));
  return p;
}

void Sound::normalize(float peakDb) {
  float p = peak();
  // -3 dB gives a target of about 0.708; silence is left alone, as it would divide by zero.
  if (p > 0.0f) scale(std::pow(10.0f, peakDb / 20.0f) / p);
}

void Sound::fadeIn(double seconds) {
  int n = std::min(framesOf(seconds), frames_);
  for (int f = 0; f < n; ++f) {
    for (int c = 0; c < channels_; ++c) at(f, c) *= static_cast<float>(f) / n;
  }
}

void Sound::fadeOut(double seconds) {
  int n = std::min(framesOf(seconds), frames_);
  for (int i = 0; i < n; ++i) {
    // Counting back from the end makes the last frame exactly zero.
    int f = frames_ - 1 - i;
    for (int c = 0; c < channels_; ++c) at(f, c) *= static_cast<float>(i) / n;
  }
}

void Sound::foldLoop(int loopFrames) {
  // A longer loop is padded with silence and a length of zero or less empties the sound, which
  // also keeps zero out of the modulo below.
  if (loopFrames <= 0 || loopFrames >= frames_) {
    resize(loopFrames);
    return;
  }
  for (int f = loopFrames; f < frames_; ++f) {
    // With 250 frames and a loop of 100, frames 100 to 199 land on 0 to 99, and 200 to 249 on 0 to
    // 49.
    for (int c = 0; c < channels_; ++c) at(f % loopFrames, c) += at(f, c);
  }
  resize(loopFrames);
}

void Sound::echo(double delaySeconds, float feedback, float wet) {
  const int delay = std::max(framesOf(delaySeconds), 1);
  std::vector<float> line(static_cast<size_t>(delay) * 2, 0.0f);
  for (int f = 0; f < frames_; ++f) {
    // This slot was last written `delay` frames ago, so it must be read before it is overwritten.
    float* tap = &line[static_cast<size_t>(f % delay) * 2];
    const float left = tap[0], right = tap[1];
    if (channels_ == 1) {
      tap[0] = at(f) + left * feedback;
      at(f) += left * wet;
      continue;
    }
    // Each repeat crosses to the other side: a ping-pong echo.
    tap[0] = 0.5f * (at(f, 0) + at(f, 1)) + right * feedback;
    tap[1] = left * feedback;
    at(f, 0) += left * wet;
    at(f, 1) += right * wet;
  }
}

void Sound::saturate(float drive) {
  if (drive <= 0.0f) return;
  // Dividing by drive keeps quiet samples near their level and limits the output to 1/drive, 0.625
  // at a drive of 1.6.
  for (float& v : data_) v = std::tanh(v * drive) / drive;
}

Sound Sound::toStereo() const {
  if (channels_ == 2) return *this;
  Sound out(frames_, 2);
  for (int f = 0; f < frames_; ++f) out.at(f, 0) = out.at(f, 1) = at(f);
  return out;
}

}  // namespace tools::sound_synth
