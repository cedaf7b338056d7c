#pragma once
// The slab between two storeys of a building: the eye gets through it only at its openings (a
// ramp's), so a camera on one side of the slab, inside the building's footprint, cannot see the
// storey on the other side unless one of the openings is in its view. The renderer leaves that
// storey's renderers (everything under the objects of `below` or `above`) out of such a
// camera's frame.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "engine/render/instance_registry.h"

namespace engine::render {

class Frustum;

class StoreyOccluder : public core::Component {
 public:
  StoreyOccluder();
  ~StoreyOccluder() override;

  // World heights of the slab's underside and top.
  float slabBottom = 0.0f;
  float slabTop = 0.0f;
  // Where the slab lets the eye through, on the ground plane (x, z as the rect's x, y).
  std::vector<core::Rect> openings;
  // The building's plan; a camera outside it may look past the slab's edge, and hides nothing.
  core::Rect footprint;
  std::vector<core::Ref<core::GameObject>> below;
  std::vector<core::Ref<core::GameObject>> above;

  // The objects of the storey that a camera at `eye` with this view cannot see, or null.
  const std::vector<core::Ref<core::GameObject>>* hiddenStorey(const core::Vector3& eye, const Frustum& view) const;

  static const std::vector<StoreyOccluder*>& all() { return registry().items(); }
  static void registerType();

 private:
  static InstanceRegistry<StoreyOccluder>& registry();
  bool seesAnOpening(const Frustum& view) const;
};

}  // namespace engine::render
