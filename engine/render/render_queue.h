#pragma once
// What one camera draws in one frame: the visible renderers' sub-meshes, culled by the camera's
// frustum, layers and the storeys the camera cannot see (StoreyOccluder), grouped into batches that share mesh, sub-mesh, material and lightmap.
// Opaque batches go from front to back by the nearest point of their nearest instance's box, and each batch's instances
// from front to back, so that the depth test spares the shading of hidden surfaces (what costs
// most on a software renderer); transparent ones go from back to front; particle emitters from
// far to near.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/matrix4x4.h"
#include "engine/core/mesh.h"
#include "engine/core/vector3.h"
#include "engine/render/vector4.h"

namespace engine::core {
class GameObject;
}

namespace engine::render {

class Camera;
class Material;
class MeshRenderer;
class ParticleSystem;

struct DrawInstance {
  core::Matrix4x4 model;
  Vector4 lightmapScaleOffset;
};

struct DrawBatch {
  std::shared_ptr<core::Mesh> mesh;
  size_t submesh = 0;
  std::shared_ptr<Material> material;
  int lightmapIndex = -1;
  size_t firstInstance = 0;  // into RenderQueue::instances()
  size_t instanceCount = 0;
  float distance = 0.0f;     // squared, from the camera to the centre of the nearest instance
  float nearest = 0.0f;      // squared, from the camera to the nearest instance's box
};

class RenderQueue {
 public:
  void build(const Camera& camera);

  const std::vector<DrawBatch>& opaque() const { return opaque_; }
  const std::vector<DrawBatch>& transparent() const { return transparent_; }
  const std::vector<DrawInstance>& instances() const { return instances_; }
  // Valid until the next build.
  const std::vector<ParticleSystem*>& particles() const { return particles_; }
  int visibleRenderers() const { return visible_; }
  int culledRenderers() const { return culled_; }

 private:
  struct Item {
    float distance = 0.0f;
    float nearest = 0.0f;
    MeshRenderer* renderer = nullptr;  // valid during the frame only
    const Material* material = nullptr;
    const core::Mesh* mesh = nullptr;
    size_t submesh = 0;
    size_t materialIndex = 0;
    int lightmapIndex = -1;
    DrawInstance instance;
  };
  void collect(const Camera& camera);
  void addRenderer(MeshRenderer& renderer, const core::Vector3& eye);
  bool hiddenByStorey(const MeshRenderer& renderer) const;
  void group(std::vector<Item>& items, std::vector<DrawBatch>& out);

  std::vector<Item> opaqueItems_, transparentItems_;
  std::vector<DrawBatch> opaque_, transparent_;
  std::vector<DrawInstance> instances_;
  std::vector<ParticleSystem*> particles_;
  std::vector<const core::GameObject*> hidden_;
  int visible_ = 0;
  int culled_ = 0;
};

}  // namespace engine::render
