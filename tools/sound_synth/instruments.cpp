/*
 * Renders notes and drum hits from sines, saws, squares and filtered noise. A note or drum
 * function sizes a Sound, fills its frames in a loop and returns it, shaped by an envelope, by
 * decays or by fades. Oscillators, noise and filters carry state from one frame to the next, so
 * they must be stepped once per frame and in order. They are local to the call and the noise is
 * seeded, so the same arguments give the same samples.
 */
#include "tools/sound_synth/instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/sound_synth/biquad.h"
#include "tools/sound_synth/envelope.h"
#include "tools/sound_synth/noise.h"
#include "tools/sound_synth/oscillator.h"

namespace tools::sound_synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double timeOf(int frame) { return static_cast<double>(frame) / Sound::kRate; }

}  // namespace

// Twelve steps double the frequency, so 81 gives 880 Hz; fractions of a step work too.
double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

double decay(double t, double tau) { return std::exp(-t / tau); }

Sound bell(double hz, double seconds, float brightness) {
  struct Partial {
    double ratio, level, life;
  };
  constexpr std::array<Partial, 6> partials = {
      {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.6}, {2.76, 0.45, 0.45}, {4.07, 0.2, 0.3}, {5.40, 0.18, 0.22}, {8.93, 0.1, 0.12}}};
  Sound out = Sound::ofSeconds(seconds);
  for (const Partial& p : partials) {
    double f = hz * p.ratio;
    // High notes lose their top partials: for note 100, about 2637 Hz, the 8.93 partial would lie
    // near 23.5 kHz and is left out.
    if (f > 16000.0) continue;
    // Brightness scales the overtones and leaves the fundamental as it is.
    double level = p.ratio > 1.0 ? p.level * brightness : p.level;
    // With a life of 1 the fundamental has fallen to exp(-4), about 2%, when the note ends; a life
    // of 0.12 gets there after 12% of it.
    double tau = seconds * p.life / 4.0;
    for (int i = 0; i < out.frames(); ++i) {
      double t = timeOf(i);
      out.at(i) += static_cast<float>(level * decay(t, tau) * std::sin(kTwoPi * f * t));
    }
  }
  out.fadeIn(0.002);
  out.fadeOut(std::min(0.05, seconds / 4));
  out.scale(0.6f);
  return out;
}

Sound pluck(double hz, double seconds, uint32_t seed, float brightness) {
  Noise noise(seed);
  // The line holds a whole number of samples, so the pitch is rounded to fit. It needs at least
  // two, and hz must be above zero.
  const int period = std::max(2, static_cast<int>(std::lround(Sound::kRate / hz)));
  std::vector<float> line(static_cast<size_t>(period));
  Biquad soften = Biquad::lowpass(1000.0 + 9000.0 * brightness);
  // The noise in the line is the pluck itself. Softening it first sets the starting brightness:
  // 0.25 puts the cutoff at 3250 Hz.
  for (float& v : line) v = soften.process(noise.white());
  // Each pass round the line loses this much, so the note has died away by `seconds`.
  const float loss = static_cast<float>(std::pow(0.001, 1.0 / (seconds * hz)));
  Sound out = Sound::ofSeconds(seconds);
  float previous = 0.0f;
  for (int i = 0; i < out.frames(); ++i) {
    float& v = line[static_cast<size_t>(i % period)];
    // Averaging neighbours wears down the highs, while the loss wears down everything. At 440 Hz
    // for 0.5 s there are 220 passes, each keeping about 0.969, which multiplies up to 0.001 or
    // -60 dB.
    float next = 0.5f * (v + previous) * loss;
    // v refers into the line, so its old value must be kept and output before it is overwritten
    // for the next pass.
    previous = v;
    out.at(i) = v;
    v = next;
  }
  out.fadeIn(0.001);
  out.fadeOut(0.02);
  // The peak depends on the seed's noise, so it is evened out here, after the fades.
  out.normalize(-1.0f);
  return out;
}

Sound electricPiano(double hz, double seconds) {
  Sound out = Sound::ofSeconds(seconds + 0.3);
  Oscillator carrier, modulator, tine;
  Envelope amp({{0.0, 0.0f}, {0.004, 1.0f}, {seconds, 0.35f}, {seconds + 0.3, 0.0f}}, 2.5f);
  for (int i = 0; i < out.frames(); ++i) {
    double t = timeOf(i);
    // The modulation depth falls from 1.65 towards 0.25, so the tone starts bright and mellows.
    double index = 1.4 * decay(t, 0.35) + 0.25;
    double bar = 0.6 * decay(t, 0.03) * tine.sine(hz * 14.0);
    double mod = index * modulator.sine(hz) + bar;
    // The phase is read before sine() moves it on; that call is made just for the step, because
    // the modulation has to be added inside the sine.
    double phase = carrier.phase();
    carrier.sine(hz);
    out.at(i) = static_cast<float>(amp.at(t) * std::sin(kTwoPi * phase + mod));
  }
  out.scale(0.7f);
  return out;
}

Sound pad(double hz, double seconds, double cutoffHz) {
  constexpr double kRelease = 1.2;
  Sound out = Sound::ofSeconds(seconds + kRelease);
  // Different starting phases keep the three saws from jumping together on the first samples.
  std::array<Oscillator, 3> saws = {Oscillator(0.0), Oscillator(0.33), Oscillator(0.71)};
  // Nine cents down and eight up: around 440 Hz the outer saws run at about 437.7 and 442.0 Hz and
  // beat slowly against the middle one.
  const std::array<double, 3> detuned = {hz * std::pow(2.0, -9.0 / 1200.0), hz, hz * std::pow(2.0, 8.0 / 1200.0)};
  Oscillator sub;
  Biquad filter = Biquad::lowpass(cutoffHz, 0.8);
  Envelope amp = Envelope::adsr(0.6, 0.4, 0.85f, seconds, kRelease);
  for (int i = 0; i < out.frames(); ++i) {
    double sum = 0.0;
    for (size_t k = 0; k < saws.size(); ++k) sum += saws[k].saw(detuned[k]);
    sum = sum / 3.0 + 0.3 * sub.sine(hz * 0.5);
    out.at(i) = filter.process(static_cast<float>(sum)) * amp.at(timeOf(i));
  }
  return out;
}

Sound bass(double hz, double seconds, float edge) {
  Sound out = Sound::ofSeconds(seconds + 0.08);
  Oscillator body, grit;
  // The cutoff follows the note, so low and high notes keep the same share of overtones.
  Biquad filter = Biquad::lowpass(hz * 5.0, 0.9);
  // For a hold under 0.2 s these points are out of order and the Envelope sorts them; the level
  // still reaches 0 at the sound's end.
  Envelope amp({{0.0, 0.0f}, {0.005, 1.0f}, {0.2, 0.75f}, {seconds, 0.7f}, {seconds + 0.08, 0.0f}}, 2.0f);
  for (int i = 0; i < out.frames(); ++i) {
    float s = body.sine(hz) + edge * filter.process(grit.saw(hz));
    out.at(i) = s * amp.at(timeOf(i));
  }
  out.scale(0.8f);
  return out;
}

Sound brass(double hz, double seconds) {
  constexpr double kRelease = 0.18;
  Sound out = Sound::ofSeconds(seconds + kRelease);
  Oscillator a, b(0.4), vibrato;
  Biquad filter;
  Envelope amp = Envelope::adsr(0.04, 0.15, 0.8f, seconds, kRelease);
  Envelope open({{0.0, 1.5f}, {0.06, 7.0f}, {0.3, 4.0f}});
  for (int i = 0; i < out.frames(); ++i) {
    double t = timeOf(i);
    // Vibrato is absent for 0.2 s, then grows to its full 0.4% by about 0.53 s, so short notes
    // stay steady.
    double wobble = 1.0 + 0.004 * std::clamp((t - 0.2) * 3.0, 0.0, 1.0) * vibrato.sine(5.2);
    // The cutoff moves once in 16 frames. Frame 0 is one of them, so the filter is set before its
    // first sample.
    if (i % 16 == 0) filter.setLowpass(hz * open.at(t), 1.2);
    float s = 0.5f * (a.saw(hz * wobble) + b.saw(hz * wobble * 1.003));
    out.at(i) = filter.process(s) * amp.at(t);
  }
  return out;
}

Sound beep(double hz, double seconds, float edge) {
  Sound out = Sound::ofSeconds(seconds);
  Oscillator tone, square;
  Biquad soften = Biquad::lowpass(4000.0);
  // The last 30 ms are the release, so the shape needs `seconds` to be more than 0.033.
  Envelope amp({{0.0, 0.0f}, {0.003, 1.0f}, {seconds - 0.03, 0.8f}, {seconds, 0.0f}});
  for (int i = 0; i < out.frames(); ++i) {
    float s = tone.sine(hz) + edge * soften.process(square.square(hz));
    out.at(i) = s * amp.at(timeOf(i));
  }
  out.scale(0.8f);
  return out;
}

Sound click(double hz, double seconds, uint32_t seed) {
  Noise noise(seed);
  Sound out = Sound::ofSeconds(seconds);
  Oscillator body;
  Biquad snap = Biquad::bandpass(hz * 3.0, 1.2);
  for (int i = 0; i < out.frames(); ++i) {
    double t = timeOf(i);
    // The pitch starts half as high again and drops to hz within a few milliseconds, which gives
    // the knock.
    double tone = body.sine(hz * (1.0 + 0.5 * decay(t, 0.004))) * decay(t, seconds / 4);
    double tick = snap.process(noise.white()) * decay(t, 0.003);
    out.at(i) = static_cast<float>(tone + 1.5 * tick);
  }
  out.fadeIn(0.0005);
  out.fadeOut(seconds / 5);
  return out;
}

Sound kick(float punch) {
  Sound out = Sound::ofSeconds(0.45);
  Oscillator body;
  Noise noise(7);
  Biquad thump = Biquad::lowpass(2500.0);
  for (int i = 0; i < out.frames(); ++i) {
    double t = timeOf(i);
    // Falls from 143 Hz towards 48; after 35 ms it is near 83. Punch changes the noise tick below
    // and not this body.
    double hz = 48.0 + 95.0 * decay(t, 0.035);
    double s = body.sine(hz) * decay(t, 0.16) + punch * 0.3 * thump.process(noise.white()) * decay(t, 0.002);
    out.at(i) = static_cast<float>(s);
  }
  out.fadeIn(0.001);
  out.fadeOut(0.05);
  return out;
}

Sound snare(uint32_t seed) {
  Sound out = Sound::ofSeconds(0.3);
  Noise noise(seed);
  Biquad rattle = Biquad::bandpass(2200.0, 0.6);
  Biquad air = Biquad::highpass(600.0);
  Oscillator low, high;
  for (int i = 0; i < out.frames(); ++i) {
    double t = timeOf(i);
    double tone = (0.6 * low.sine(185.0) + 0.3 * high.sine(330.0)) * decay(t, 0.045);
    // The band-pass gives the buzz its colour and the high-pass then clears its low end, leaving
    // that range to the two sines.
    double buzz = air.process(rattle.process(noise.white())) * decay(t, 0.075) * 1.6;
    out.at(i) = static_cast<float>(tone + buzz);
  }
  out.fadeIn(0.0008);
  out.fadeOut(0.04);
  return out;
}

Sound hat(uint32_t seed, double decaySeconds) {
  // Six time constants: the default 0.035 gives 0.21 s. The fade over the last one starts when the
  // level is already below 1%.
  Sound out = Sound::ofSeconds(decaySeconds * 6.0);
  Noise noise(seed);
  Biquad sizzle = Biquad::highpass(7000.0, 0.9);
  for (int i = 0; i < out.frames(); ++i) {
    out.at(i) = sizzle.process(noise.white()) * static_cast<float>(decay(timeOf(i), decaySeconds));
  }
  out.fadeIn(0.0005);
  out.fadeOut(decaySeconds);
  return out;
}

Sound shaker(uint32_t seed) {
  Sound out = Sound::ofSeconds(0.12);
  Noise noise(seed);
  Biquad grain = Biquad::bandpass(6500.0, 1.0);
  Envelope amp({{0.0, 0.0f}, {0.025, 1.0f}, {0.12, 0.0f}}, 2.0f);
  // The envelope starts and ends at 0, so no separate fades are needed.
  for (int i = 0; i < out.frames(); ++i) out.at(i) = grain.process(noise.white()) * amp.at(timeOf(i));
  return out;
}

}  // namespace tools::sound_synth
