/*
 * Registers the component type under its name, with its mesh as a field.
 */
#include "engine/render/mesh_filter.h"

#include "engine/core/component_registry.h"

namespace engine::render {

void MeshFilter::registerType() {
  core::registerComponent<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::mesh);
}

}  // namespace engine::render
