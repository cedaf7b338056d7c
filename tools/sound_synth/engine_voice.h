#pragma once
// The sound of one combustion engine: a pressure pulse from each cylinder's firing (a body
// thump, a throatier resonance and a burst of rasp), fired as fast as the engine turns.
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/sound_synth/sound.h"

namespace tools::sound_synth {

class EngineVoice {
 public:
  struct Character {
    int cylinders = 4;
    double bodyHz = 95.0;
    double bodyDecay = 0.012;
    double throatHz = 320.0;
    double throatDecay = 0.005;
    float throatLevel = 0.6f;
    double raspHz = 1400.0;
    double raspDecay = 0.0025;
    float raspLevel = 0.3f;
    float unevenness = 0.15f;  // how much the cylinders differ
    float jitter = 0.06f;      // how much each firing differs
    uint32_t seed = 1;
  };

  explicit EngineVoice(const Character& character);

  // Fires `firingHz(t)` times a second at loudness `level(t)` for `seconds`, and lets the last
  // pulses ring out. The firing-to-firing variation repeats after `repeatFirings` firings (0:
  // never), so that many firings at a steady rate make a seamless loop.
  Sound render(double seconds, const std::function<double(double)>& firingHz,
               const std::function<double(double)>& level, int repeatFirings = 0) const;

 private:
  Sound makePulse(int cylinder) const;

  Character character_;
  std::vector<Sound> pulses_;  // one per cylinder
};

}  // namespace tools::sound_synth
