#pragma once
// The 32 layers of game objects and their names (set by content). Physics filters collisions and
// ray casts by layer; scene files may name layers.
#include <array>
#include <string>
#include <string_view>

namespace engine::core {

class Layers {
 public:
  static constexpr int kCount = 32;

  // -1 when no layer has this name.
  static int nameToLayer(std::string_view name) {
    for (int i = 0; i < kCount; ++i) {
      if (!names_[i].empty() && names_[i] == name) return i;
    }
    return -1;
  }
  static const std::string& layerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < kCount ? names_[layer] : none;
  }
  static void setName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) names_[layer] = std::move(name);
  }
  // Back to the built-in names only.
  static void resetNames() { names_ = defaults(); }

 private:
  static std::array<std::string, kCount> defaults() {
    std::array<std::string, kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }
  static inline std::array<std::string, kCount> names_ = defaults();
};

}  // namespace engine::core
