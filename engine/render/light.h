#pragma once
// A light of the scene. The renderer lights lit materials with the first enabled directional
// light (the sun), shining along its object's forward axis; other kinds are kept for scene files.
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vector3.h"
#include "engine/render/instance_registry.h"

namespace engine::render {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public core::Component {
 public:
  Light();
  ~Light() override;

  LightType type = LightType::Directional;
  core::Color color{1.0f, 0.957f, 0.839f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;

  // The direction the light travels (its object's forward axis).
  core::Vector3 direction() const;

  // The first enabled directional light on an active object, or null.
  static Light* sun();
  static void registerType();

 private:
  static InstanceRegistry<Light>& registry();
};

}  // namespace engine::render
