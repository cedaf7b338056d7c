#pragma once
// A set of the 32 layers, by bit, for filtering ray casts and collisions; names come from
// core::Layers (set by content).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::physics {

struct LayerMask {
  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

  // The layers with these names; unknown names add nothing.
  static LayerMask getMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static LayerMask getMask(const Names&... names) {
    return getMask({std::string_view(names)...});
  }
  static LayerMask ofLayer(int layer) { return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask(); }
  static constexpr LayerMask everything() { return LayerMask(0xffffffffu); }
  static constexpr LayerMask nothing() { return LayerMask(0u); }
  // Every layer but "Ignore Raycast".
  static LayerMask defaultRaycastLayers();

  static int nameToLayer(std::string_view name);
  static const std::string& layerToName(int layer);

  constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
  constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
  constexpr LayerMask operator~() const { return LayerMask(~value); }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine::physics
