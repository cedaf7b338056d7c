#pragma once
// A room: eight damped comb filters and four all-pass filters a channel (the classic
// Schroeder-Moorer layout), the right channel's slightly longer for width.
#include "tools/sound_synth/sound.h"

namespace tools::sound_synth {

class Reverb {
 public:
  // `room` 0..1 sets the decay, `damping` 0..1 how fast the highs die, `wet` the level added.
  Reverb(float room, float damping, float wet) : room_(room), damping_(damping), wet_(wet) {}

  // Adds the room to the sound, lengthened by `tailSeconds` so the reverb can ring out.
  void apply(Sound& sound, double tailSeconds = 0.0) const;

 private:
  float room_;
  float damping_;
  float wet_;
};

}  // namespace tools::sound_synth
