/*
 * Synthesises an engine by laying short prepared pulses over one another. The constructor makes
 * one pulse per cylinder; render then advances a phase at the firing rate and adds the next
 * cylinder's pulse whenever a firing falls due. Noise is seeded from the character, and render
 * changes no member, so repeated calls with the same arguments agree.
 */
#include "tools/sound_synth/engine_voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sound_synth/biquad.h"
#include "tools/sound_synth/instruments.h"
#include "tools/sound_synth/noise.h"

namespace tools::sound_synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPulseSeconds = 0.08;

}  // namespace

EngineVoice::EngineVoice(const Character& character) : character_(character) {
  // At least one pulse is made even for zero cylinders, because render takes a remainder by their
  // number.
  for (int c = 0; c < std::max(character_.cylinders, 1); ++c) pulses_.push_back(makePulse(c));
}

Sound EngineVoice::makePulse(int cylinder) const {
  const Character& ch = character_;
  Noise noise(ch.seed * 977u + static_cast<uint32_t>(cylinder) * 131u + 17u);
  // Lies within half a unit of zero, detuning the body by up to 2% and the rasp by up to 5%.
  const double spread = noise.uniform() - 0.5;
  const double body = ch.bodyHz * (1.0 + 0.04 * spread);
  const double throatPhase = noise.uniform() * kTwoPi;
  const float level = 1.0f + ch.unevenness * static_cast<float>(noise.uniform() * 2.0 - 1.0);
  Biquad rasp = Biquad::bandpass(ch.raspHz * (1.0 + 0.1 * spread), 1.5);
  Sound pulse = Sound::ofSeconds(kPulseSeconds);
  for (int i = 0; i < pulse.frames(); ++i) {
    double t = static_cast<double>(i) / Sound::kRate;
    // The throat starts at a random phase, so without this short ramp the pulse would open with a
    // click.
    double onset = 1.0 - decay(t, 0.0004);
    double s = std::sin(kTwoPi * body * t) * decay(t, ch.bodyDecay) +
               ch.throatLevel * std::sin(kTwoPi * ch.throatHz * t + throatPhase) * decay(t, ch.throatDecay) +
               ch.raspLevel * 3.0 * rasp.process(noise.white()) * decay(t, ch.raspDecay);
    pulse.at(i) = static_cast<float>(onset * s * level);
  }
  pulse.fadeOut(0.02);
  return pulse;
}

Sound EngineVoice::render(double seconds, const std::function<double(double)>& firingHz,
                          const std::function<double(double)>& level, int repeatFirings) const {
  Noise noise(character_.seed * 7919u + 3u);
  // Drawn beforehand and reused in turn, so firing `repeatFirings` gets the same wobble as firing
  // 0.
  std::vector<float> variation(static_cast<size_t>(std::max(repeatFirings, 0)));
  for (float& v : variation) v = noise.white();
  Sound out = Sound::ofSeconds(seconds + kPulseSeconds);
  const int frames = Sound::framesOf(seconds);
  // Counts firings, fractions included, while `firing` is the next one due. Both start at 0, so
  // the first pulse sounds at once.
  double phase = 0.0;
  long firing = 0;
  for (int i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / Sound::kRate;
    // A small tolerance keeps a steady rate firing on exactly the same samples every period.
    if (phase + 1e-6 >= static_cast<double>(firing)) {
      float wobble = repeatFirings > 0 ? variation[static_cast<size_t>(firing % repeatFirings)] : noise.white();
      float gain = static_cast<float>(level(t)) * (1.0f + character_.jitter * wobble);
      const Sound& pulse = pulses_[static_cast<size_t>(firing % static_cast<long>(pulses_.size()))];
      // Pulses add up: at 70 Hz one starts every 630 samples but lasts 3528, so five or six sound
      // together.
      for (int k = 0; k < pulse.frames() && i + k < out.frames(); ++k) out.at(i + k) += pulse.at(k) * gain;
      ++firing;
    }
    // A negative rate counts as zero, so the phase can stall but not run backwards.
    phase += std::max(firingHz(t), 0.0) / Sound::kRate;
  }
  return out;
}

}  // namespace tools::sound_synth
