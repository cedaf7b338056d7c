/*
 * Holds the tables that turn the current level into a particle share and a scene scale.
 */
#include "engine/render/quality_settings.h"

#include <algorithm>

namespace engine::render {

const std::array<std::string, QualitySettings::kLevelCount>& QualitySettings::names() {
  static const std::array<std::string, kLevelCount> n{"Low", "Normal", "High", "Best"};
  return n;
}

void QualitySettings::setLevel(int level) { level_ = std::clamp(level, 0, kLevelCount - 1); }

float QualitySettings::particleBudget() {
  static constexpr std::array<float, kLevelCount> share{0.5f, 0.75f, 1.0f, 1.0f};
  return share[static_cast<size_t>(level_)];
}

float QualitySettings::renderScale(int level) {
  static constexpr std::array<float, kLevelCount> scale{0.5f, 0.5f, 1.0f, 1.0f};
  // Clamped here because a caller may ask about any level; level_ itself is already kept in range
  // by setLevel().
  return scale[static_cast<size_t>(std::clamp(level, 0, kLevelCount - 1))];
}

float QualitySettings::renderScale() { return renderScale(level_); }

// Level 0 alone stretches to the nearest pixel, though level 1 renders at the same half scale.
bool QualitySettings::linearUpscale() { return level_ >= 1; }

}  // namespace engine::render
