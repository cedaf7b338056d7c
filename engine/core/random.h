#pragma once
// Seeded random numbers. One generator serves the game (seeded by --seed), so headless runs repeat.
#include <cstdint>

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine::runtime {
class Runtime;
}

namespace engine::core {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) { setSeed(seed); }

  void setSeed(uint64_t seed);

  // Whole number in min..max-1 (min when max <= min).
  int range(int minInclusive, int maxExclusive);
  // Float in min..max, both included.
  float range(float minInclusive, float maxInclusive);
  // Float in 0..1, both included.
  float value();
  Vector3 insideUnitSphere();
  Vector2 insideUnitCircle();

  // The game's generator: the runtime's, seeded from its options.
  static Random& shared();

 private:
  friend class runtime::Runtime;
  static inline Random* current_ = nullptr;

  uint64_t next();
  uint64_t state_[2] = {0, 0};
};

}  // namespace engine::core
