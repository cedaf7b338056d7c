/*
 * Looks names up in core::Layers at each call, so a mask built earlier keeps its bits when layers
 * are renamed.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/layers.h"

namespace engine::physics {

LayerMask LayerMask::getMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (std::string_view name : names) mask = mask | ofLayer(core::Layers::nameToLayer(name));
  return mask;
}

// Were the name unknown, getMask would give 0 and this all 32 layers.
LayerMask LayerMask::defaultRaycastLayers() { return ~getMask("Ignore Raycast"); }

int LayerMask::nameToLayer(std::string_view name) { return core::Layers::nameToLayer(name); }

const std::string& LayerMask::layerToName(int layer) { return core::Layers::layerToName(layer); }

}  // namespace engine::physics
