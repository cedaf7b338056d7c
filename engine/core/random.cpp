/*
 * Produces a repeatable number sequence from a seed. The public draws all consume next(), so
 * adding, removing or reordering calls changes the later values. The two rejection samplers
 * consume a varying number of draws.
 */
#include "engine/core/random.h"

#include "engine/core/missing_runtime.h"

#include <cmath>

namespace engine::core {
namespace {

// Advances the caller's x, so the two calls in setSeed yield different words and the state cannot
// be all zero, where next() would stick.
uint64_t splitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

void Random::setSeed(uint64_t seed) {
  state_[0] = splitMix(seed);
  state_[1] = splitMix(seed);
}

// xorshift128+: small, fast and the same on every platform.
uint64_t Random::next() {
  uint64_t s1 = state_[0];
  const uint64_t s0 = state_[1];
  state_[0] = s0;
  s1 ^= s1 << 23;
  state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return state_[1] + s0;
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // 64-bit arithmetic keeps the span from overflowing. For -2..3 it is 5, giving -2..2.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(next() % span));
}

// 24 bits fit a float exactly; dividing by 16777215 makes 1 reachable.
float Random::value() { return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Random& Random::shared() {
  if (!current_) missingRuntime("Random");
  return *current_;
}

}  // namespace engine::core
