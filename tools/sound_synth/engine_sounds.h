#pragma once
// Engine loops and the start and stop sounds made from one engine's voice, shared by the player's
// car and the traffic.
#include "tools/sound_synth/engine_voice.h"

namespace tools::sound_synth {

struct EngineSound {
  EngineVoice::Character character;
  // Firings a second of the loops, at pitch 1; a whole number of samples apart.
  double firingHz = 70.0;
  // Firings a second at idle, where the start sound ends and the stop sound begins.
  double idleHz = 47.0;
  double mufflerHz = 2600.0;
  float hiss = 0.15f;   // combustion noise with each firing
  float drive = 1.2f;   // saturation: growl under load
  uint32_t seed = 1;
};

// A seamless loop of whole firings at the loops' rate.
Sound engineLoopSound(const EngineSound& engine, double seconds);
// Starter, catch, a short flare of revs, then settling to idle and fading.
Sound engineStartSound(const EngineSound& engine, double seconds);
// From idle down to a standstill, with a last shudder.
Sound engineStopSound(const EngineSound& engine, double seconds);

}  // namespace tools::sound_synth
