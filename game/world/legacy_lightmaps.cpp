/*
 * Installs a set of textures as the renderer's lightmap table and points mesh renderers at slots
 * in it. The serializer does its work once in start: table first, then slot, scale and offset for
 * each baked element, after which it removes itself and, outside preview, the elements it has
 * applied. A segment controller only writes one slot number to a group of objects.
 */
#include "game/world/legacy_lightmaps.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/render/lightmap_settings.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

namespace game::world {

void LegacyLightmapElement::registerType() {
  engine::core::registerComponent<LegacyLightmapElement>("LegacyLightmapElement")
      .field("Reference", &LegacyLightmapElement::Reference)
      .field("Index", &LegacyLightmapElement::Index)
      .field("Scale", &LegacyLightmapElement::Scale)
      .field("Tiling", &LegacyLightmapElement::Tiling)
      .field("Offset", &LegacyLightmapElement::Offset);
}

void LegacyLightmapSerializer::start() {
  std::vector<engine::render::LightmapData> table;
  // A texture's position in Lightmaps becomes its slot number, so reordering the list changes what
  // each element's Index refers to.
  for (const auto& texture : Lightmaps) {
    engine::render::LightmapData slot;
    slot.lightmapColor = texture;
    table.push_back(std::move(slot));
  }
  engine::render::LightmapSettings::setLightmaps(std::move(table));
  // A filled list limits the work to its entries; an empty one is filled from the elements found
  // in the current world.
  if (BakedObjects.empty()) {
    for (auto* element : engine::core::World::current().findObjectsOfType<LegacyLightmapElement>()) {
      BakedObjects.push_back(element);
    }
  }
  for (auto& element : BakedObjects) {
    if (!element) continue;
    element->Reference = element->getComponent<engine::render::MeshRenderer>();
    // An element without a mesh renderer is skipped before the destroy below, so it stays in the
    // scene.
    if (!element->Reference) continue;
    element->Reference->lightmapIndex = element->Index;
    // Tiling fills the first two components and Offset the last two: tiling (0.5, 0.5) with offset
    // (0.5, 0) gives {0.5, 0.5, 0.5, 0}. Scale takes no part.
    element->Reference->lightmapScaleOffset = {element->Tiling.x, element->Tiling.y, element->Offset.x, element->Offset.y};
    if (!Preview) engine::core::destroy(element.get());
  }
  engine::core::destroy(this);
}

void LegacyLightmapSerializer::registerType() {
  engine::core::registerComponent<LegacyLightmapSerializer>("LegacyLightmapSerializer")
      .field("Preview", &LegacyLightmapSerializer::Preview)
      .field("Lightmaps", &LegacyLightmapSerializer::Lightmaps)
      .field("BakedObjects", &LegacyLightmapSerializer::BakedObjects);
}

void LegacyLightmapData::registerType() {
  engine::core::registerComponent<LegacyLightmapData>("LegacyLightmapData")
      .field("Lightmaps", &LegacyLightmapData::Lightmaps);
}

void SegmentController::start() {
  for (auto& user : LightMapUser) {
    if (!user) continue;
    // Only the slot changes here; the renderer keeps its scale and offset. If the serializer also
    // handles this renderer, whichever start runs later decides the slot.
    if (auto* renderer = user->getComponent<engine::render::MeshRenderer>()) renderer->lightmapIndex = LightMapIndex;
  }
}

void SegmentController::registerType() {
  engine::core::registerComponent<SegmentController>("SegmentController")
      .field("LightMapIndex", &SegmentController::LightMapIndex)
      .field("LightMapUser", &SegmentController::LightMapUser);
}

}  // namespace game::world
