#pragma once
// Which layers collide with which: bit b of row a is set when layers a and b collide. Kept
// symmetric.
#include <array>
#include <cstdint>

namespace engine::physics::internal {

class LayerMatrix {
 public:
  LayerMatrix() { rows_.fill(0xffffffffu); }

  bool collides(int a, int b) const { return inRange(a) && inRange(b) && ((rows_[a] >> b) & 1u); }
  void set(int a, int b, bool collide) {
    if (!inRange(a) || !inRange(b)) return;
    setBit(a, b, collide);
    setBit(b, a, collide);
  }
  // The layers that collide with any layer in `layers`.
  uint32_t maskFor(uint32_t layers) const {
    uint32_t mask = 0;
    for (int i = 0; i < 32; ++i) {
      if ((layers >> i) & 1u) mask |= rows_[i];
    }
    return mask;
  }
  bool operator==(const LayerMatrix&) const = default;

 private:
  static bool inRange(int l) { return l >= 0 && l < 32; }
  void setBit(int a, int b, bool on) {
    if (on) {
      rows_[a] |= 1u << b;
    } else {
      rows_[a] &= ~(1u << b);
    }
  }
  std::array<uint32_t, 32> rows_{};
};

}  // namespace engine::physics::internal
