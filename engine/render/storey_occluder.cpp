/*
 * Decides which storey a slab hides from the camera. RenderQueue asks hiddenStorey() of the
 * registered occluders on each build and skips the renderers under the objects it returns; a null
 * result hides nothing. An answer needs the eye over or under the footprint and no opening in
 * view.
 */
#include "engine/render/storey_occluder.h"

#include "engine/core/component_registry.h"
#include "engine/render/frustum.h"

namespace engine::render {

StoreyOccluder::StoreyOccluder() { registry().add(this); }
StoreyOccluder::~StoreyOccluder() { registry().remove(this); }

InstanceRegistry<StoreyOccluder>& StoreyOccluder::registry() {
  static InstanceRegistry<StoreyOccluder> r;
  return r;
}

bool StoreyOccluder::seesAnOpening(const Frustum& view) const {
  for (const core::Rect& o : openings) {
    // The rectangle's y is world z. The box fills the slab's thickness: a slab from 3.0 to 3.5
    // gives centre height 3.25 and half height 0.25.
    core::Bounds hole{{(o.xMin() + o.xMax()) * 0.5f, (slabBottom + slabTop) * 0.5f, (o.yMin() + o.yMax()) * 0.5f},
                      {(o.xMax() - o.xMin()) * 0.5f, (slabTop - slabBottom) * 0.5f, (o.yMax() - o.yMin()) * 0.5f}};
    if (view.sees(hole)) return true;
  }
  return false;
}

const std::vector<core::Ref<core::GameObject>>* StoreyOccluder::hiddenStorey(const core::Vector3& eye,
                                                                             const Frustum& view) const {
  if (!isActiveAndEnabled()) return nullptr;
  bool inside = eye.x >= footprint.xMin() && eye.x <= footprint.xMax() && eye.z >= footprint.yMin() &&
                eye.z <= footprint.yMax();
  if (!inside) return nullptr;
  const std::vector<core::Ref<core::GameObject>>* other = nullptr;
  // An eye between the slab's bottom and top matches neither test, so nothing is hidden.
  if (eye.y > slabTop) other = &below;
  if (eye.y < slabBottom) other = &above;
  if (!other || other->empty() || seesAnOpening(view)) return nullptr;
  // The pointer refers to this component's own list, so use it before the list changes or the
  // component goes.
  return other;
}

void StoreyOccluder::registerType() {
  core::registerComponent<StoreyOccluder>("StoreyOccluder")
      .field("slabBottom", &StoreyOccluder::slabBottom)
      .field("slabTop", &StoreyOccluder::slabTop)
      .field("openings", &StoreyOccluder::openings)
      .field("footprint", &StoreyOccluder::footprint)
      .field("below", &StoreyOccluder::below)
      .field("above", &StoreyOccluder::above);
}

}  // namespace engine::render
