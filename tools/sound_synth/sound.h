#pragma once
// A sound being made: float samples at 44.1 kHz, one or two channels interleaved. Mixing into it
// past its end makes it longer.
#include <cstddef>
#include <vector>

namespace tools::sound_synth {

class Sound {
 public:
  static constexpr int kRate = 44100;

  Sound() = default;
  Sound(int frames, int channels);
  static Sound ofSeconds(double seconds, int channels = 1);
  static int framesOf(double seconds);

  int frames() const { return frames_; }
  int channels() const { return channels_; }
  double seconds() const { return static_cast<double>(frames_) / kRate; }
  float& at(int frame, int channel = 0) { return data_[static_cast<size_t>(frame) * channels_ + channel]; }
  float at(int frame, int channel = 0) const { return data_[static_cast<size_t>(frame) * channels_ + channel]; }
  const std::vector<float>& data() const { return data_; }

  void resize(int frames);
  // Adds `other` from `atSeconds` on, times `gain`; a mono sound mixed into a stereo one stands
  // at `pan` (-1 left, 0 centre, 1 right, equal power).
  void mix(const Sound& other, double atSeconds, float gain = 1.0f, float pan = 0.0f);
  void scale(float gain);
  float peak() const;
  // Scales the loudest sample to `peakDb` dBFS.
  void normalize(float peakDb);
  void fadeIn(double seconds);
  void fadeOut(double seconds);
  // Adds everything past `loopFrames` back onto the start and cuts the rest: what rang on past
  // the end of one pass rings into the next, so the sound loops without a seam.
  void foldLoop(int loopFrames);
  // A feedback delay: each repeat `delaySeconds` later, `feedback` times as loud; in stereo the
  // repeats alternate sides.
  void echo(double delaySeconds, float feedback, float wet);
  // Soft saturation (tanh) at `drive`, keeping the level of quiet parts.
  void saturate(float drive);
  // A mono sound as stereo, or a stereo one unchanged.
  Sound toStereo() const;

 private:
  std::vector<float> data_;
  int frames_ = 0;
  int channels_ = 1;
};

}  // namespace tools::sound_synth
