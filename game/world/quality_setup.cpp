/*
 * Adapts objects to the quality setting and scrolls a river texture. Two components read the
 * setting once: one picks a material by level, may destroy listed objects and then removes itself,
 * the other destroys its whole object below a minimum level. The river component instead works
 * every frame, moving the texture offset of the material it took at start.
 */
#include "game/world/quality_setup.h"

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/io.h"

namespace game::world {

void ApplyQualityController::start() {
  int quality = data::IO::Settings::Quality();
  // Keeps the index into the four materials valid; a setting of 5, for example, is treated as the
  // lowest level.
  if (quality < 0 || quality > 3) quality = 0;
  const std::shared_ptr<engine::render::Material> chosen[] = {QualityLow, QualityNormal, QualityHigh, QualityBest};
  // The objects go when the quality is below the level named.
  if (quality < static_cast<int>(deleteMeshesAt)) {
    for (auto& mesh : Meshes) {
      if (mesh) engine::core::destroy(mesh.get());
    }
  }
  const std::shared_ptr<engine::render::Material>& material = chosen[quality];
  // An empty list means the component's own renderer gets the material; once the list has entries,
  // the own renderer is left alone unless listed.
  if (ApplyMaterialTo.empty()) {
    if (auto* own = getComponent<engine::render::MeshRenderer>()) own->setSharedMaterial(material);
  } else {
    for (auto& renderer : ApplyMaterialTo) {
      if (renderer) renderer->setSharedMaterial(material);
    }
  }
  engine::core::destroy(this);
}

void ApplyQualityController::registerType() {
  // Inside this class DeleteAtQuality means the nested enum, not the component of the same name.
  engine::core::registerEnum<DeleteAtQuality>("ApplyQualityController/DeleteAtQuality",
                                              {{"Never", 0}, {"Fast", 1}, {"Normal", 2}, {"High", 3}});
  engine::core::registerComponent<ApplyQualityController>("ApplyQualityController")
      .field("QualityLow", &ApplyQualityController::QualityLow)
      .field("QualityNormal", &ApplyQualityController::QualityNormal)
      .field("QualityHigh", &ApplyQualityController::QualityHigh)
      .field("QualityBest", &ApplyQualityController::QualityBest)
      .field("ApplyMaterialTo", &ApplyQualityController::ApplyMaterialTo)
      .field("deleteMeshesAt", &ApplyQualityController::deleteMeshesAt)
      .field("Meshes", &ApplyQualityController::Meshes);
}

// Turns the level into a quality number one higher than its enum value, so Default needs 1, High 2
// and Best 3, and quality 0 never keeps the object.
int DeleteAtQuality::minimumQuality(QualityLevelCollection level) {
  switch (level) {
    case QualityLevelCollection::Default: return 1;
    case QualityLevelCollection::High: return 2;
    default: return 3;
  }
}

void DeleteAtQuality::awake() {
  // The setting is compared without a range check: a negative value destroys the object and one
  // above 3 keeps it.
  if (data::IO::Settings::Quality() < minimumQuality(MinQualityLevel)) engine::core::destroy(&gameObject());
}

void DeleteAtQuality::registerType() {
  engine::core::registerEnum<QualityLevelCollection>("DeleteAtQuality/QualityLevelCollection",
                                                     {{"Default", 0}, {"High", 1}, {"Best", 2}});
  engine::core::registerComponent<DeleteAtQuality>("DeleteAtQuality")
      .field("MinQualityLevel", &DeleteAtQuality::MinQualityLevel);
}

void RiverController::start() {
  if (auto* renderer = getComponent<engine::render::MeshRenderer>()) myMat = renderer->material();
}

void RiverController::update() {
  // The offset comes from the total running time rather than from added frame steps, so frame rate
  // does not affect the speed. At -0.4 it is -4 after ten seconds.
  if (myMat) myMat->setMainTextureOffset({engine::core::Time::realtimeSinceStartup() * flowingSpeed, 0.0f});
}

void RiverController::registerType() {
  engine::core::registerComponent<RiverController>("RiverController")
      .field("flowingSpeed", &RiverController::flowingSpeed)
      .field("myMat", &RiverController::myMat);
}

}  // namespace game::world
