// Traffic cars' engines (smaller and heard from further off than the player's) and the police
// siren: a slow wail and a fast yelp, both a whole number of sweeps per loop.
#include <cmath>
#include <numbers>

#include "tools/sound_synth/biquad.h"
#include "tools/sound_synth/engine_sounds.h"
#include "tools/sound_synth/recipes.h"
#include "tools/sound_synth/reverb.h"

namespace tools::sound_synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

EngineSound npcIdleEngine() {
  EngineSound e;
  e.character = {.bodyHz = 115.0, .bodyDecay = 0.010, .throatHz = 360.0, .throatDecay = 0.005, .throatLevel = 0.5f,
                 .raspHz = 1500.0, .raspDecay = 0.002, .raspLevel = 0.12f, .unevenness = 0.2f, .jitter = 0.06f,
                 .seed = 21};
  e.firingHz = 75.0;  // 588 samples apart
  e.idleHz = 50.0;
  e.mufflerHz = 1500.0;
  e.hiss = 0.06f;
  e.drive = 1.1f;
  e.seed = 31;
  return e;
}

EngineSound npcThrottleEngine() {
  EngineSound e = npcIdleEngine();
  e.character.throatLevel = 0.75f;
  e.character.raspLevel = 0.35f;
  e.character.raspDecay = 0.003;
  e.character.seed = 22;
  e.mufflerHz = 2000.0;
  e.hiss = 0.15f;
  e.drive = 1.6f;
  e.seed = 32;
  return e;
}

// A siren horn sweeping about `centreHz` by `depthHz`, `sweeps` times in `seconds`; the centre
// times the length is a whole number of cycles, so the loop closes in phase.
Sound siren(double centreHz, double depthHz, double seconds, int sweeps) {
  Sound out = Sound::ofSeconds(seconds);
  double phase = 0.0;
  for (int i = 0; i < out.frames(); ++i) {
    double t = static_cast<double>(i) / Sound::kRate;
    double hz = centreHz - depthHz * std::cos(kTwoPi * sweeps * t / seconds);
    double s = 0.0;
    for (int k = 1; k <= 6; ++k) s += std::sin(kTwoPi * phase * k) / std::pow(k, 1.3);
    out.at(i) = static_cast<float>(s);
    phase += hz / Sound::kRate;
    phase -= std::floor(phase);
  }
  return out;
}

// The horn's throat and the street around it; what rings past the end folds onto the start.
Sound voiceSiren(Sound horn, double loopSeconds) {
  horn.resize(horn.frames() + Sound::framesOf(1.0));
  Biquad::peak(1200.0, 0.8, 6.0).apply(horn);
  Biquad::lowpass(4500.0).apply(horn);
  horn.echo(0.11, 0.25f, 0.3f);
  Reverb(0.5f, 0.5f, 0.12f).apply(horn);
  if (loopSeconds > 0.0) horn.foldLoop(Sound::framesOf(loopSeconds));
  return horn;
}

}  // namespace

Sound npcEngineStart() { return engineStartSound(npcIdleEngine(), 1.8); }

Sound npcEngineStop() { return engineStopSound(npcIdleEngine(), 1.2); }

Sound npcEngineIdleLoop() { return engineLoopSound(npcIdleEngine(), 3.0); }

Sound npcEngineThrottleLoop() { return engineLoopSound(npcThrottleEngine(), 3.0); }

Sound sirenSlowLoop() { return voiceSiren(siren(950.0, 400.0, 4.0, 1), 4.0); }

Sound sirenFastLoop() { return voiceSiren(siren(1100.0, 350.0, 2.0, 6), 2.0); }

Sound sirenOff() {
  constexpr double kSeconds = 1.1;
  Sound out = Sound::ofSeconds(kSeconds);
  double phase = 0.0;
  for (int i = 0; i < out.frames(); ++i) {
    double t = static_cast<double>(i) / Sound::kRate;
    double hz = 250.0 + 850.0 * std::exp(-t / 0.35);
    double s = 0.0;
    for (int k = 1; k <= 6; ++k) s += std::sin(kTwoPi * phase * k) / std::pow(k, 1.3);
    out.at(i) = static_cast<float>(s * std::exp(-t / 0.4) * (1.0 - std::exp(-t / 0.004)));
    phase += hz / Sound::kRate;
    phase -= std::floor(phase);
  }
  out = voiceSiren(out, 0.0);
  out.resize(Sound::framesOf(kSeconds + 0.3));
  out.fadeOut(0.3);
  return out;
}

}  // namespace tools::sound_synth
