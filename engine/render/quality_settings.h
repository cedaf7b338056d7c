#pragma once
// The detail level of the run, 0 ("Low") to 3 ("Best"). Rendering follows it: the two lower
// levels sample textures without blending between mip levels, the 3D scene is drawn at a
// fraction of the screen's resolution below the top levels (screen elements and the GUI always
// at full resolution), and particle emitters keep fewer particles at the lower levels.
#include <array>
#include <string>

namespace engine::render {

class QualitySettings {
 public:
  static constexpr int kLevelCount = 4;

  static const std::array<std::string, kLevelCount>& names();
  static int level() { return level_; }
  // Clamped to 0..3.
  static void setLevel(int level);
  // Share of an emitter's particle budget kept at the current level (0.5 at 0 up to 1 at 2, 3).
  static float particleBudget();
  // Share of the screen's width and height at which the 3D scene is drawn (1 = full size).
  static float renderScale();
  static float renderScale(int level);
  // Whether the smaller scene is stretched with linear filtering rather than to the nearest pixel.
  static bool linearUpscale();

 private:
  static inline int level_ = 3;
};

}  // namespace engine::render
