/*
 * Adds reverberation to a sound in place. Each frame becomes one quiet mono value that feeds a
 * tank, where parallel combs are summed and then passed through the all-passes in series. A mono
 * sound uses one tank, a stereo one two, and the result is added to the dry samples.
 */
#include "tools/sound_synth/reverb.h"

#include <array>
#include <cstddef>
#include <vector>

namespace tools::sound_synth {
namespace {

constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllPasses = {556, 441, 341, 225};
constexpr int kSpread = 23;

struct Comb {
  std::vector<float> line;
  size_t at = 0;
  float store = 0.0f;
  float process(float x, float feedback, float damping) {
    float out = line[at];
    // A one-pole lowpass inside the loop: more damping keeps more of the previous value, so highs
    // fade faster on each pass while steady levels get the full feedback.
    store = out * (1.0f - damping) + store * damping;
    line[at] = x + store * feedback;
    if (++at == line.size()) at = 0;
    return out;
  }
};

struct AllPass {
  std::vector<float> line;
  size_t at = 0;
  float process(float x) {
    float delayed = line[at];
    line[at] = x + delayed * 0.5f;
    if (++at == line.size()) at = 0;
    return delayed - x;
  }
};

// One channel's worth of the room.
struct Tank {
  explicit Tank(int spread) {
    for (size_t i = 0; i < kCombs.size(); ++i) combs[i].line.assign(kCombs[i] + spread, 0.0f);
    for (size_t i = 0; i < kAllPasses.size(); ++i) allPasses[i].line.assign(kAllPasses[i] + spread, 0.0f);
  }
  float process(float x, float feedback, float damping) {
    float sum = 0.0f;
    for (Comb& c : combs) sum += c.process(x, feedback, damping);
    for (AllPass& a : allPasses) sum = a.process(sum);
    return sum;
  }
  std::array<Comb, 8> combs;
  std::array<AllPass, 4> allPasses;
};

}  // namespace

void Reverb::apply(Sound& sound, double tailSeconds) const {
  // Lengthened first, so the loop below also runs over the new silent frames and lets the delay
  // lines ring out into them.
  sound.resize(sound.frames() + Sound::framesOf(tailSeconds));
  // For room_ from 0 to 1 this gives 0.7 to 0.98; it must stay below 1 or the combs would not
  // decay.
  const float feedback = 0.7f + 0.28f * room_;
  const float damping = 0.4f * damping_;
  const float input = 0.015f;
  const float wet = 3.0f * wet_;
  Tank left(0), right(kSpread);
  const int channels = sound.channels();
  for (int f = 0; f < sound.frames(); ++f) {
    float in = sound.at(f, 0);
    if (channels > 1) in = 0.5f * (in + sound.at(f, 1));
    in *= input;
    float l = left.process(in, feedback, damping);
    if (channels == 1) {
      sound.at(f) += l * wet;
      continue;
    }
    float r = right.process(in, feedback, damping);
    sound.at(f, 0) += l * wet;
    sound.at(f, 1) += r * wet;
  }
}

}  // namespace tools::sound_synth
