#pragma once
// Draws the mesh of the object's mesh filter with one material per sub-mesh, optionally under a
// baked lightmap of the scene's lightmap table.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/mesh.h"
#include "engine/core/ref.h"
#include "engine/render/instance_registry.h"
#include "engine/render/vector4.h"

namespace engine::render {

class Material;
class MeshFilter;

class MeshRenderer : public core::Component {
 public:
  MeshRenderer();
  ~MeshRenderer() override;

  // One per sub-mesh; a sub-mesh without a material is not drawn.
  std::vector<std::shared_ptr<Material>> materials;
  // Slot in LightmapSettings, or -1 for none.
  int lightmapIndex = -1;
  // Scale (x, y) and offset (z, w) applied to the mesh's uv2 to find its place in the lightmap.
  Vector4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
  // Kept for scene files; the renderer draws no shadows.
  bool castShadows = true;
  bool receiveShadows = true;

  // The first material as it is shared with other renderers.
  std::shared_ptr<Material> sharedMaterial() const;
  void setSharedMaterial(std::shared_ptr<Material> material);
  // The renderer's own copy of the first material, made on first access; from then on it is
  // also the shared material of this renderer.
  std::shared_ptr<Material> material();
  void setMaterial(std::shared_ptr<Material> material);
  // Own copies of every material.
  const std::vector<std::shared_ptr<Material>>& ownMaterials();

  // The mesh of the mesh filter on the same object, or null.
  std::shared_ptr<core::Mesh> mesh() const;
  // World-space box around the mesh; an empty box at the object's position without a mesh.
  core::Bounds bounds() const;

  static const std::vector<MeshRenderer*>& all() { return registry().items(); }
  static void registerType();

 private:
  static InstanceRegistry<MeshRenderer>& registry();
  void makeOwnCopy(size_t index);

  bool owns(const std::shared_ptr<Material>& m) const;

  // Ids of the copies this renderer made or was given as its own.
  std::vector<uint64_t> ownedIds_;
  mutable core::Ref<MeshFilter> filter_;
  mutable uint64_t boundsTransformVersion_ = 0;
  mutable uint64_t boundsMeshVersion_ = 0;
  mutable std::weak_ptr<core::Mesh> boundsMesh_;
  mutable core::Bounds bounds_;
};

}  // namespace engine::render
