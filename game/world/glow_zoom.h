#pragma once
// The size of a glow sprite by its distance to the camera, the same rule for car and scene
// glows: between minDist and maxDist it grows from minZoom to maxZoom times its own size, and
// with lowerIntensity a near sprite starts dimmer.
#include "engine/core/mathf.h"
#include "engine/core/transform.h"

namespace game::world {

class GlowZoom {
 public:
  template <class Zooming>
  static float factor(const Zooming& zoom, float clampedDistance) {
    float span = zoom.maxDist - zoom.minDist;
    if (span == 0.0f) return zoom.minZoom;
    return zoom.minZoom + (clampedDistance - zoom.minDist) * (zoom.maxZoom - zoom.minZoom) / span;
  }

  // Sets the glow's clamped distance, zoom factor and scale (and initial intensity) from its
  // observer distance.
  template <class Glow>
  static void apply(Glow& glow) {
    namespace mathf = engine::core::mathf;
    const auto& zoom = glow.Zoom;
    glow.observerDistClamped = mathf::clamp(glow.observerDist, zoom.minDist, zoom.maxDist);
    glow.staticZoomFac = glow.getZoomFactor();
    glow.transform().setLocalScale(
        {glow.origScalar.x * glow.staticZoomFac, glow.origScalar.y * glow.staticZoomFac, 1.0f});
    if (zoom.lowerIntensity) {
      float near = zoom.maxDist != 0.0f ? mathf::clamp01(glow.observerDistClamped / zoom.maxDist) : 1.0f;
      glow.Intensity.initial = mathf::clamp(1.0f - near, 0.3f, 1.0f);
    }
  }
};

}  // namespace game::world
