/*
 * Renders an engine's looping, starting and stopping sounds from one set of parameters. Each
 * function describes firing rate and loudness as functions of time, has an EngineVoice render
 * them, adds extra layers and sends the sum through the muffler. Saturation follows the muffler in
 * all three. The loop folds its tail onto its start, while the start and stop sounds are cut to
 * length and faded.
 */
#include "tools/sound_synth/engine_sounds.h"

#include <cmath>
#include <numbers>

#include "tools/sound_synth/biquad.h"
#include "tools/sound_synth/envelope.h"
#include "tools/sound_synth/instruments.h"
#include "tools/sound_synth/noise.h"
#include "tools/sound_synth/oscillator.h"

namespace tools::sound_synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The exhaust: no rumble below hearing, highs taken off by the muffler.
void muffle(Sound& sound, double mufflerHz) {
  // The filters are temporaries, so each call starts from rest. The 3 dB lift sits at 0.35 of the
  // cutoff: 770 Hz for 2200 Hz.
  Biquad::highpass(30.0).apply(sound);
  Biquad::lowpass(mufflerHz, 0.8).apply(sound);
  Biquad::peak(mufflerHz * 0.35, 1.0, 3.0).apply(sound);
}

// Combustion noise that swells with each firing; `firingPhase(t)` counts firings.
template <class Phase>
void addHiss(Sound& sound, double seconds, float level, uint32_t seed, Phase firingPhase) {
  Noise noise(seed);
  Biquad band = Biquad::bandpass(1800.0, 0.7);
  const int frames = Sound::framesOf(seconds);
  for (int i = 0; i < frames && i < sound.frames(); ++i) {
    double t = static_cast<double>(i) / Sound::kRate;
    // Full on each firing and zero halfway between; squaring narrows it, so a quarter of the way
    // gives 0.25. firingPhase is called once per frame in rising order, which a stateful one
    // depends on.
    double swell = 0.5 + 0.5 * std::cos(kTwoPi * firingPhase(t));
    sound.at(i) += level * band.process(noise.white()) * static_cast<float>(swell * swell);
  }
}

// The starter motor's whine, labouring with each compression stroke.
Sound starter(double seconds, double crankHz) {
  Sound out = Sound::ofSeconds(seconds);
  Oscillator motor, gear;
  Biquad body = Biquad::bandpass(700.0, 0.9);
  // `seconds` must exceed 0.11 for these points to stay in order.
  Envelope amp({{0.0, 0.0f}, {0.03, 1.0f}, {seconds - 0.08, 0.9f}, {seconds, 0.0f}});
  for (int i = 0; i < out.frames(); ++i) {
    double t = static_cast<double>(i) / Sound::kRate;
    double load = 0.5 + 0.5 * std::sin(kTwoPi * crankHz * t);
    // Full load pulls the motor from 150 down to 139.5 Hz, and below its loudness drops to 0.55.
    double hz = 150.0 * (1.0 - 0.07 * load);
    float s = body.process(motor.saw(hz) + 0.4f * gear.saw(hz * 3.0));
    out.at(i) = s * amp.at(t) * static_cast<float>(0.55 + 0.45 * (1.0 - load));
  }
  return out;
}

}  // namespace

Sound engineLoopSound(const EngineSound& engine, double seconds) {
  EngineVoice voice(engine.character);
  // Rounds to whole firings and derives the length from them: 2.99 s at 70 Hz gives 209 firings
  // and about 2.986 s.
  const int firings = static_cast<int>(std::lround(seconds * engine.firingHz));
  const double length = firings / engine.firingHz;
  // Slow swells that fit whole into the loop, so it breathes rather than buzzes.
  auto level = [length](double t) {
    return 1.0 + 0.06 * std::sin(kTwoPi * 2.0 * t / length) + 0.03 * std::sin(kTwoPi * 5.0 * t / length + 1.0);
  };
  Sound out = voice.render(length, [&](double) { return engine.firingHz; }, level, firings);
  addHiss(out, length, engine.hiss, engine.seed, [&](double t) { return t * engine.firingHz; });
  // Silence for the muffler's filters to ring into. Folding has to wait until after the filtering,
  // or that ringing would be missing from the loop's start.
  out.resize(out.frames() + Sound::framesOf(0.2));
  muffle(out, engine.mufflerHz);
  out.foldLoop(Sound::framesOf(length));
  // Levelled before the saturation, so `drive` bites equally however loud the pulses came out.
  out.normalize(0.0f);
  out.saturate(engine.drive);
  return out;
}

Sound engineStartSound(const EngineSound& engine, double seconds) {
  EngineVoice voice(engine.character);
  constexpr double kCatch = 0.5;
  constexpr double kCrankHz = 8.5;
  const double idle = engine.idleHz;
  // At the catch the crank rate fades out as the idle rate fades in, so the rate moves on from 8.5
  // without a jump. The last term is the flare, which dies away more slowly.
  auto firing = [idle](double t) {
    if (t < kCatch) return kCrankHz;
    double u = t - kCatch;
    double rise = 1.0 - decay(u, 0.06);
    return kCrankHz * decay(u, 0.05) + idle * rise + 1.9 * idle * rise * decay(u, 0.25);
  };
  // Quiet compression thumps while cranking, loudest in the flare.
  auto level = [](double t) {
    if (t < kCatch) return 0.3;
    double u = t - kCatch;
    return 0.75 + 0.5 * (1.0 - decay(u, 0.05)) * decay(u, 0.3);
  };
  Sound out = voice.render(seconds, firing, level);
  double phase = 0.0;
  double last = 0.0;
  addHiss(out, seconds, engine.hiss, engine.seed + 1, [&](double t) {
    // The rate changes, so the phase has to be summed; t * firing(t) would count wrongly.
    phase += firing(t) * (t - last);
    last = t;
    return phase;
  });
  // Runs 0.08 s past the catch, so the starter overlaps the first real firings.
  out.mix(starter(kCatch + 0.08, kCrankHz), 0.0, 0.35f);
  muffle(out, engine.mufflerHz);
  out.resize(Sound::framesOf(seconds));
  out.saturate(engine.drive);
  out.fadeOut(seconds * 0.2);
  return out;
}

Sound engineStopSound(const EngineSound& engine, double seconds) {
  EngineVoice voice(engine.character);
  const double idle = engine.idleHz;
  const double run = seconds * 0.72;
  // Halfway through the run 47 firings a second have dropped to about 19. The test also keeps pow
  // from getting a negative base after the standstill.
  auto firing = [idle, run](double t) { return t < run ? idle * std::pow(1.0 - t / run, 1.3) : 0.0; };
  // The last few firings shake harder as the engine stalls.
  auto level = [run](double t) {
    double shudder = t > run * 0.8 ? 0.4 : 0.0;
    return 0.8 * (1.0 - 0.5 * t / run) + shudder;
  };
  Sound out = voice.render(seconds, firing, level);
  out.mix(kick(0.3f), run * 0.97, 0.35f);  // the engine settles on its mounts
  muffle(out, engine.mufflerHz);
  out.resize(Sound::framesOf(seconds));
  out.saturate(engine.drive);
  out.fadeOut(seconds * 0.2);
  return out;
}

}  // namespace tools::sound_synth
