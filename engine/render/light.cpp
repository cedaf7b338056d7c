/*
 * Keeps the live lights in one registry, which they join on construction and leave on destruction,
 * and picks the sun from it.
 */
#include "engine/render/light.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

namespace engine::render {

Light::Light() { registry().add(this); }
Light::~Light() { registry().remove(this); }

InstanceRegistry<Light>& Light::registry() {
  // Built on first use, so a light constructed during static initialisation still finds it.
  static InstanceRegistry<Light> r;
  return r;
}

core::Vector3 Light::direction() const { return transform().forward(); }

Light* Light::sun() {
  // With several candidates, the one created first wins.
  for (Light* l : registry().items()) {
    if (l->type == LightType::Directional && l->isActiveAndEnabled()) return l;
  }
  return nullptr;
}

void Light::registerType() {
  core::registerEnum<LightType>("LightType", {{"Spot", 0}, {"Directional", 1}, {"Point", 2}});
  core::registerComponent<Light>("Light")
      .field("type", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range);
}

}  // namespace engine::render
