#pragma once
// Scene-wide lighting and fog: the ambient light added to every lit surface and a linear fog
// between two distances from the camera.
#include "engine/core/color.h"

namespace engine::runtime {
class Runtime;
}

namespace engine::render {

class RenderSettings {
 public:
  static inline core::Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  static inline bool fog = false;
  static inline core::Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline float fogStartDistance = 0.0f;
  static inline float fogEndDistance = 300.0f;

 private:
  friend class runtime::Runtime;
  // Back to the values above (a new run).
  static void reset();
};

}  // namespace engine::render
