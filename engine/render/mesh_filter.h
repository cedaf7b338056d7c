#pragma once
// Holds the mesh that the mesh renderer on the same object draws.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/mesh.h"

namespace engine::render {

class MeshFilter : public core::Component {
 public:
  std::shared_ptr<core::Mesh> mesh;

  static void registerType();
};

}  // namespace engine::render
