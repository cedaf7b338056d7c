#pragma once
// Single notes and drum hits, each a mono sound at about full scale, for the recipes to arrange.
#include <cstdint>

#include "tools/sound_synth/sound.h"

namespace tools::sound_synth {

// Equal temperament, 69 = A4 = 440 Hz.
double noteHz(double midi);
// exp(-t / tau): the shape of every natural decay.
double decay(double t, double tau);

// A struck metal bar: inharmonic partials, the higher ones dying first.
Sound bell(double hz, double seconds, float brightness = 1.0f);
// A plucked string (a delay line that loses its highs each pass).
Sound pluck(double hz, double seconds, uint32_t seed, float brightness = 0.5f);
// An electric piano: a two-operator FM tone whose brightness fades.
Sound electricPiano(double hz, double seconds);
// A warm pad: three detuned saws through a low-pass, slow in and out; held for `seconds`.
Sound pad(double hz, double seconds, double cutoffHz = 1800.0);
// A round bass with a little edge; held for `seconds`.
Sound bass(double hz, double seconds, float edge = 0.3f);
// A brass-like tone whose filter opens with the attack, with a late vibrato; held for `seconds`.
Sound brass(double hz, double seconds);
// A clean signal tone.
Sound beep(double hz, double seconds, float edge = 0.15f);
// A short click with a pitched body, for taps and ticks.
Sound click(double hz, double seconds, uint32_t seed);

Sound kick(float punch = 1.0f);
Sound snare(uint32_t seed);
Sound hat(uint32_t seed, double decaySeconds = 0.035);
Sound shaker(uint32_t seed);

}  // namespace tools::sound_synth
