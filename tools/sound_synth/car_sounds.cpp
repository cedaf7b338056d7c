// The player's car: engine loops recorded, as it were, at a medium engine speed (the game
// pitches them from about 0.5 to 2.5 with the revs), the drivetrain and tyre layers, impacts and
// the turn signal. Loops are whole periods of everything periodic in them, and whatever rings
// past their end is folded back onto the start.
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/sound_synth/biquad.h"
#include "tools/sound_synth/engine_sounds.h"
#include "tools/sound_synth/envelope.h"
#include "tools/sound_synth/instruments.h"
#include "tools/sound_synth/noise.h"
#include "tools/sound_synth/oscillator.h"
#include "tools/sound_synth/recipes.h"
#include "tools/sound_synth/reverb.h"

namespace tools::sound_synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double timeOf(int frame) { return static_cast<double>(frame) / Sound::kRate; }

// The same values feed the start, stop and idle sounds, so equal seeds give them the same cylinder
// pulses.
EngineSound idleEngine() {
  EngineSound e;
  e.character = {.bodyHz = 90.0, .bodyDecay = 0.014, .throatHz = 300.0, .throatDecay = 0.006, .throatLevel = 0.45f,
                 .raspHz = 1300.0, .raspDecay = 0.002, .raspLevel = 0.15f, .unevenness = 0.18f, .jitter = 0.05f,
                 .seed = 1};
  e.firingHz = 70.0;  // 630 samples apart
  e.idleHz = 47.0;
  e.mufflerHz = 2200.0;
  e.hiss = 0.08f;
  e.drive = 1.1f;
  e.seed = 11;
  return e;
}

// firingHz and idleHz stay those of the idle engine, so both loops have the same firing rate and
// length and differ in timbre.
EngineSound throttleEngine() {
  EngineSound e = idleEngine();
  e.character = {.bodyHz = 105.0, .bodyDecay = 0.011, .throatHz = 380.0, .throatDecay = 0.007, .throatLevel = 0.8f,
                 .raspHz = 1700.0, .raspDecay = 0.0035, .raspLevel = 0.45f, .unevenness = 0.12f, .jitter = 0.07f,
                 .seed = 2};
  e.mufflerHz = 3200.0;
  e.hiss = 0.2f;
  e.drive = 1.8f;
  e.seed = 12;
  return e;
}

// A tone whose frequency wanders by the given wobbles, each a whole number of cycles in the
// loop, so the phase comes back to where it began.
struct Wobble {
  // Must be whole, or the wobble jumps at the loop's seam.
  double cyclesPerLoop;
  // A fraction of the frequency: 0.004 on 740 Hz swings it by about 3 Hz either way.
  double depth;
  // Starting angle in radians, which keeps several wobbles from rising together.
  double offset;
};
// For a clean seam hz * seconds must be whole as well: 740 Hz over 2 s is 1480 cycles.
// harmonics[0] is the fundamental, harmonics[1] twice its frequency, and so on.
Sound wanderingTone(double hz, double seconds, const std::vector<Wobble>& wobbles,
                    const std::vector<float>& harmonics) {
  Sound out = Sound::ofSeconds(seconds);
  double phase = 0.0;
  for (int i = 0; i < out.frames(); ++i) {
    double t = timeOf(i);
    double f = hz;
    for (const Wobble& w : wobbles) f *= 1.0 + w.depth * std::sin(kTwoPi * w.cyclesPerLoop * t / seconds + w.offset);
    double s = 0.0;
    for (size_t k = 0; k < harmonics.size(); ++k) {
      s += harmonics[k] * std::sin(kTwoPi * phase * static_cast<double>(k + 1));
    }
    out.at(i) = static_cast<float>(s);
    // The phase, in cycles, is summed step by step because the frequency changes; hz * t would be
    // wrong here. Dropping whole cycles is harmless, since the harmonics are whole multiples.
    phase += f / Sound::kRate;
    phase -= std::floor(phase);
  }
  return out;
}

// Filtered noise for `seconds`, with room after it for the filters to ring into.
template <class Filter>
Sound noiseBed(double seconds, uint32_t seed, Filter filter) {
  Noise noise(seed);
  Sound out = Sound::ofSeconds(seconds + 0.3);
  const int frames = Sound::framesOf(seconds);
  // The filter carries state, so it runs once per frame in order. After `frames` it gets silence
  // but still sees t growing; a swell with whole cycles is then at the same point as at the loop's
  // start, where the tail is folded in.
  for (int i = 0; i < out.frames(); ++i) out.at(i) = filter(i < frames ? noise.white() : 0.0f, timeOf(i));
  return out;
}

// Loudness that swells and falls by whole cycles of the loop.
double swell(double t, double seconds, double cycles, double depth, double offset = 0.0) {
  // Stays within 1 - depth and 1 + depth, so a depth below 1 never flips the sign.
  return 1.0 + depth * std::sin(kTwoPi * cycles * t / seconds + offset);
}

// Short bursts of high noise, like bits of glass and plastic landing.
void addDebris(Sound& out, int count, double from, double to, uint32_t seed, float level) {
  Noise pick(seed);
  for (int k = 0; k < count; ++k) {
    // The power crowds the bits towards the start: a draw of 0.5 becomes 0.33, which for 0.04 to
    // 1.0 s lands at about 0.36 s.
    double at = from + (to - from) * std::pow(pick.uniform(), 1.6);
    Sound bit = Sound::ofSeconds(0.03);
    Biquad ring = Biquad::bandpass(3000.0 + 5000.0 * pick.uniform(), 6.0);
    // Grains have their own generator, so the length of a bit does not shift the draws that place
    // the later ones.
    Noise grain(seed * 31u + static_cast<uint32_t>(k));
    for (int i = 0; i < bit.frames(); ++i) {
      bit.at(i) = ring.process(grain.white()) * static_cast<float>(decay(timeOf(i), 0.006));
    }
    // Fewer and softer bits as the crash settles.
    double strength = (0.4 + 0.6 * pick.uniform()) * (1.0 - 0.6 * (at - from) / (to - from));
    out.mix(bit, at, level * static_cast<float>(strength));
  }
}

// Inharmonic ringing of a struck panel.
void addRing(Sound& out, const std::vector<double>& modesHz, double life, float level, uint32_t seed) {
  // modesHz must not be empty, as the level is shared out by its size. Each mode's decay time is
  // drawn between 0.5 and 1.5 times `life`, so the modes die away unevenly.
  Noise pick(seed);
  Sound ring = Sound::ofSeconds(life * 5.0);
  for (double hz : modesHz) {
    double tau = life * (0.5 + pick.uniform());
    double phase = pick.uniform() * kTwoPi;
    for (int i = 0; i < ring.frames(); ++i) {
      double t = timeOf(i);
      // The last factor eases the mode in over about a millisecond; with a random phase it would
      // otherwise start on a step and click.
      ring.at(i) += static_cast<float>(std::sin(kTwoPi * hz * t + phase) * decay(t, tau) * (1.0 - decay(t, 0.001)));
    }
  }
  ring.fadeOut(0.05);
  out.mix(ring, 0.0, level / static_cast<float>(modesHz.size()));
}

// The thump's pitch falls from 1.5 to 0.5 times thumpHz, so 95 Hz drops from 142.5 towards 47.5.
// One noise sample feeds both filters, and the middle band outlasts the crunch by a factor of two.
Sound impact(double seconds, double thumpHz, double noiseHz, double noiseLife, uint32_t seed) {
  Sound out = Sound::ofSeconds(seconds);
  Noise noise(seed);
  Oscillator body;
  Biquad crunch = Biquad::lowpass(noiseHz, 0.9);
  Biquad mid = Biquad::bandpass(noiseHz * 0.3, 0.8);
  for (int i = 0; i < out.frames(); ++i) {
    double t = timeOf(i);
    double thump = 0.6 * body.sine(thumpHz * (0.5 + decay(t, 0.04))) * decay(t, 0.1);
    float n = noise.white();
    double burst = crunch.process(n) * decay(t, noiseLife) + 1.5 * mid.process(n) * decay(t, noiseLife * 2.0);
    out.at(i) = static_cast<float>((thump + burst) * (1.0 - decay(t, 0.0006)));
  }
  return out;
}

}  // namespace

Sound engineStart() { return engineStartSound(idleEngine(), 1.5); }

Sound engineStop() { return engineStopSound(idleEngine(), 1.2); }

Sound engineIdleLoop() { return engineLoopSound(idleEngine(), 3.0); }

Sound engineThrottleLoop() { return engineLoopSound(throttleEngine(), 3.0); }

Sound transmissionWhineLoop() {
  constexpr double kSeconds = 2.0;
  Sound out = wanderingTone(740.0, kSeconds, {{2.0, 0.004, 0.0}, {5.0, 0.002, 1.3}}, {1.0f, 0.35f, 0.08f});
  // The lambda owns its filter and noiseBed takes a copy, so the filter state starts from rest.
  auto band = [f = Biquad::bandpass(2200.0, 1.0)](float x, double) mutable { return f.process(x); };
  out.mix(noiseBed(kSeconds, 81, band), 0.0, 0.15f);
  // The noise runs 0.3 s longer than the tone; this folds the excess onto the start.
  out.foldLoop(Sound::framesOf(kSeconds));
  return out;
}

Sound turboLoop() {
  constexpr double kSeconds = 2.0;
  // The zero skips the second harmonic, leaving 3200 and 9600 Hz.
  Sound out = wanderingTone(3200.0, kSeconds, {{3.0, 0.003, 0.0}}, {1.0f, 0.0f, 0.1f});
  // Halves the tone alone, because the hiss is mixed in afterwards.
  out.scale(0.5f);
  Sound hiss = noiseBed(kSeconds, 82, [f = Biquad::bandpass(5000.0, 0.8)](float x, double t) mutable {
    return f.process(x) * static_cast<float>(swell(t, kSeconds, 3.0, 0.25));
  });
  out.mix(hiss, 0.0, 0.8f);
  out.foldLoop(Sound::framesOf(kSeconds));
  return out;
}

Sound skidLoop() {
  constexpr double kSeconds = 2.0;
  Sound squeal = wanderingTone(950.0, kSeconds, {{7.0, 0.012, 0.0}, {12.0, 0.006, 0.7}, {22.0, 0.004, 2.1}},
                               {1.0f, 0.3f, 0.15f, 0.05f});
  // A tyre's chatter: fast flutter in the loudness.
  for (int i = 0; i < squeal.frames(); ++i) {
    double t = timeOf(i);
    // 34 cycles in 2 s is a 17 Hz flutter, over a slower 1.5 Hz swell. It is applied before the
    // rubber noise is mixed in, which therefore stays steady.
    squeal.at(i) *= static_cast<float>(swell(t, kSeconds, 34.0, 0.2) * swell(t, kSeconds, 3.0, 0.15, 0.5));
  }
  auto band = [f = Biquad::bandpass(2500.0, 0.9)](float x, double) mutable { return f.process(x); };
  Sound rubber = noiseBed(kSeconds, 83, band);
  squeal.mix(rubber, 0.0, 0.5f);
  squeal.foldLoop(Sound::framesOf(kSeconds));
  return squeal;
}

Sound brakeLoop() {
  constexpr double kSeconds = 2.0;
  Sound rumble = noiseBed(kSeconds, 84, [f = Biquad::lowpass(220.0, 0.9)](float x, double t) mutable {
    // The low-pass leaves little of the white noise, so the factor 3 makes up for the loss. The 26
    // cycles give a 13 Hz judder.
    return 3.0f * f.process(x) * static_cast<float>(swell(t, kSeconds, 26.0, 0.3));
  });
  Sound hiss = noiseBed(kSeconds, 85, [f = Biquad::bandpass(3200.0, 0.7)](float x, double t) mutable {
    return f.process(x) * static_cast<float>(swell(t, kSeconds, 4.0, 0.2, 1.0));
  });
  rumble.mix(hiss, 0.0, 0.35f);
  rumble.foldLoop(Sound::framesOf(kSeconds));
  return rumble;
}

// A single shot, so nothing is folded: the envelope reaches zero at kSeconds, where the tone ends.
Sound brakeSqueal() {
  constexpr double kSeconds = 0.9;
  Sound out = wanderingTone(2000.0, kSeconds, {{6.0, 0.005, 0.0}}, {1.0f, 0.2f, 0.05f});
  Envelope amp({{0.0, 0.0f}, {0.05, 1.0f}, {0.55, 0.85f}, {kSeconds, 0.0f}}, 2.0f);
  for (int i = 0; i < out.frames(); ++i) out.at(i) *= amp.at(timeOf(i));
  return out;
}

// Ring and debris join before the saturation so that all layers distort together. The reverb comes
// after it, keeping its tail undistorted, and the fade comes last so the tail ends in silence.
Sound crashFast() {
  Sound out = impact(1.4, 95.0, 3500.0, 0.12, 91);
  addRing(out, {430.0, 1120.0, 1870.0, 2650.0, 3480.0}, 0.12, 1.4f, 92);
  addDebris(out, 28, 0.04, 1.0, 93, 0.8f);
  out.saturate(1.5f);
  Reverb(0.45f, 0.6f, 0.15f).apply(out);
  out.fadeOut(0.3);
  return out;
}

// Milder than the fast crash through lower frequencies, fewer modes and bits, and no saturation.
Sound crashSlow() {
  Sound out = impact(0.7, 75.0, 1400.0, 0.07, 94);
  addRing(out, {620.0, 1530.0, 2410.0}, 0.06, 0.4f, 95);
  addDebris(out, 5, 0.03, 0.35, 96, 0.2f);
  Reverb(0.35f, 0.6f, 0.12f).apply(out);
  out.fadeOut(0.15);
  return out;
}

Sound scrapeLoop() {
  constexpr double kSeconds = 2.0;
  // Roughness: the contact catching and slipping, at rates that fit whole into the loop.
  auto roughness = [](double t) {
    // In 2 s the sines make 18, 29 and 46 cycles. Their absolute values sum to at most 2, so the
    // result stays between 0.3 and 1.0.
    double r = std::abs(std::sin(kTwoPi * 9.0 * t)) + 0.6 * std::abs(std::sin(kTwoPi * 14.5 * t + 1.0)) +
               0.4 * std::abs(std::sin(kTwoPi * 23.0 * t + 2.0));
    return static_cast<float>(0.3 + 0.35 * r);
  };
  // Both bands filter the same sample side by side, and the roughness then shapes their sum.
  Sound grind = noiseBed(kSeconds, 97, [low = Biquad::bandpass(1200.0, 0.7), high = Biquad::bandpass(3500.0, 1.2),
                                        roughness](float x, double t) mutable {
    return (low.process(x) + 0.6f * high.process(x)) * roughness(t);
  });
  Sound squeak = wanderingTone(1650.0, kSeconds, {{4.0, 0.01, 0.0}}, {1.0f, 0.2f});
  grind.mix(squeak, 0.0, 0.08f);
  grind.foldLoop(Sound::framesOf(kSeconds));
  return grind;
}

Sound windLoop() {
  constexpr double kSeconds = 4.0;
  // Passes everything until it is first set, which happens at frame 0 before any sample goes
  // through. Later settings come every 32 frames, sparing the trigonometry in between, and move
  // the centre between 400 and 900 Hz while the filter keeps its state.
  Biquad band;
  Noise pinkSource(98);
  Sound out = Sound::ofSeconds(kSeconds + 0.5);
  const int frames = Sound::framesOf(kSeconds);
  Biquad rumble = Biquad::lowpass(180.0);
  for (int i = 0; i < out.frames(); ++i) {
    double t = timeOf(i);
    // The band drifts up and down once per loop; gusts come twice.
    if (i % 32 == 0) band.setBandpass(650.0 + 250.0 * std::sin(kTwoPi * t / kSeconds), 0.8);
    // Silence after `frames` lets both filters ring out into the extra half second that foldLoop
    // brings back.
    float x = i < frames ? pinkSource.pink() : 0.0f;
    float gust = static_cast<float>(swell(t, kSeconds, 2.0, 0.35, 0.4));
    out.at(i) = (band.process(x) + 0.8f * rumble.process(x)) * gust;
  }
  out.foldLoop(frames);
  return out;
}

Sound blinkerOn() {
  // Starts empty; the clicks mixed into it give it its length.
  Sound out;
  out.mix(click(2400.0, 0.05, 101), 0.0);
  out.mix(click(420.0, 0.06, 102), 0.0, 0.4f);
  return out;
}

// One period holds two clicks: the on click at 0 and a duller, softer off click at 0.4 s.
// Repeated, that makes 75 flashes a minute.
Sound blinkerLoop() {
  constexpr double kPeriod = 0.8;
  Sound out = Sound::ofSeconds(kPeriod);
  out.mix(click(2400.0, 0.05, 103), 0.0);
  out.mix(click(420.0, 0.05, 104), 0.0, 0.35f);
  out.mix(click(1500.0, 0.05, 105), kPeriod / 2, 0.75f);
  out.mix(click(330.0, 0.05, 106), kPeriod / 2, 0.3f);
  out.foldLoop(Sound::framesOf(kPeriod));
  return out;
}

// Uses the pitches of the loop's second half, as blinkerOn uses those of its first.
Sound blinkerOff() {
  Sound out;
  out.mix(click(1500.0, 0.06, 107), 0.0, 0.8f);
  out.mix(click(330.0, 0.06, 108), 0.0, 0.35f);
  return out;
}

}  // namespace tools::sound_synth
