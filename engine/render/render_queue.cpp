/*
 * Turns the registered renderers into sorted, instanced batches for one camera. build() has
 * collect() gather the visible sub-meshes as items, sorts them, and lets group() merge neighbours
 * that match into one batch. Opaque and transparent batches share instances_, and a batch finds
 * its own part by firstInstance and instanceCount, so batches can be reordered afterwards without
 * touching the instances. The vectors are cleared and refilled on each build, so results hold only
 * until the next one.
 */
#include "engine/render/render_queue.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/storey_occluder.h"

namespace engine::render {
namespace {

// Squared distance from the eye to the nearest point of the box (zero inside it): a big merged
// mesh around the camera comes before a small one further away.
float nearestSqr(const core::Bounds& b, const core::Vector3& eye) {
  // Distance outside the box along one axis: eye 3, centre 0 and half size 1 give 2, and a point
  // within the box gives 0.
  auto gap = [](float p, float c, float e) { return std::max(std::fabs(p - c) - e, 0.0f); };
  float x = gap(eye.x, b.center.x, b.extents.x), y = gap(eye.y, b.center.y, b.extents.y),
        z = gap(eye.z, b.center.z, b.extents.z);
  return x * x + y * y + z * z;
}

bool under(const core::Transform& t, const core::GameObject* root) {
  for (const core::Transform* p = &t; p; p = p->parent()) {
    if (&p->gameObject() == root) return true;
  }
  return false;
}

bool seesLayer(const Camera& camera, int layer) {
  // Masking the layer with 31 keeps the shift below the 32 bits of the mask; a larger shift would
  // be undefined. Layer 8 tests mask bit 0x100.
  return (static_cast<uint32_t>(camera.cullingMask) >> (static_cast<uint32_t>(layer) & 31u)) & 1u;
}

auto opaqueOrder(const auto& i) {
  // The fields of sameBatch() come first so that matching items end up side by side; the distances
  // then order instances within a batch, which makes the first one the nearest.
  return std::make_tuple(i.material->id(), i.mesh, i.submesh, i.lightmapIndex, i.nearest, i.distance);
}

bool sameBatch(const auto& a, const auto& b) {
  return a.material == b.material && a.mesh == b.mesh && a.submesh == b.submesh && a.lightmapIndex == b.lightmapIndex;
}

}  // namespace

void RenderQueue::build(const Camera& camera) {
  collect(camera);
  std::stable_sort(opaqueItems_.begin(), opaqueItems_.end(),
                   [](const Item& a, const Item& b) { return opaqueOrder(a) < opaqueOrder(b); });
  std::stable_sort(transparentItems_.begin(), transparentItems_.end(), [](const Item& a, const Item& b) {
    // Within one queue value the farthest is drawn first, as blending needs what lies behind to be
    // there already.
    if (a.material->renderQueue() != b.material->renderQueue()) return a.material->renderQueue() < b.material->renderQueue();
    return a.distance > b.distance;
  });
  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  group(opaqueItems_, opaque_);
  // By render queue, then front to back: a surface that mostly lies under others (the canal's
  // water under the quays) takes a later queue, so the depth test spares its hidden pixels.
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const DrawBatch& a, const DrawBatch& b) {
    const int qa = a.material->renderQueue(), qb = b.material->renderQueue();
    return std::tie(qa, a.nearest, a.distance) < std::tie(qb, b.nearest, b.distance);
  });
  group(transparentItems_, transparent_);
}

void RenderQueue::collect(const Camera& camera) {
  opaqueItems_.clear();
  transparentItems_.clear();
  particles_.clear();
  visible_ = culled_ = 0;
  core::Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  Frustum view(viewProj);
  core::Vector3 eye = camera.transform().position();
  hidden_.clear();
  for (const StoreyOccluder* o : StoreyOccluder::all()) {
    if (const auto* storey = o->hiddenStorey(eye, view)) {
      for (const core::Ref<core::GameObject>& part : *storey) {
        if (part) hidden_.push_back(part.get());
      }
    }
  }
  for (MeshRenderer* r : MeshRenderer::all()) {
    if (!r->isActiveAndEnabled() || !seesLayer(camera, r->gameObject().layer())) continue;
    if (!r->mesh() || r->materials.empty()) continue;
    if (!view.sees(r->bounds()) || hiddenByStorey(*r)) {
      ++culled_;
      continue;
    }
    ++visible_;
    addRenderer(*r, eye);
  }
  std::vector<std::pair<float, ParticleSystem*>> emitters;
  for (ParticleSystem* p : ParticleSystem::all()) {
    if (!p->isActiveAndEnabled() || p->particleCount() == 0) continue;
    if (!seesLayer(camera, p->gameObject().layer())) continue;
    emitters.emplace_back((p->transform().position() - eye).sqrMagnitude(), p);
  }
  // An emitter is placed by its own position, not by its particles, and is not tested against the
  // frustum.
  std::stable_sort(emitters.begin(), emitters.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& e : emitters) particles_.push_back(e.second);
}

bool RenderQueue::hiddenByStorey(const MeshRenderer& r) const {
  for (const core::GameObject* storey : hidden_) {
    if (under(r.transform(), storey)) return true;
  }
  return false;
}

void RenderQueue::addRenderer(MeshRenderer& r, const core::Vector3& eye) {
  const core::Mesh* mesh = r.mesh().get();
  Item item;
  item.renderer = &r;
  item.mesh = mesh;
  item.lightmapIndex = r.lightmapIndex;
  item.distance = (r.bounds().center - eye).sqrMagnitude();
  item.nearest = nearestSqr(r.bounds(), eye);
  item.instance = {r.transform().localToWorldMatrix(), r.lightmapScaleOffset};
  // A surplus on either side is ignored: three sub-meshes with two materials draw the first two at
  // most.
  size_t count = std::min(mesh->submeshes.size(), r.materials.size());
  for (size_t i = 0; i < count; ++i) {
    if (!r.materials[i] || mesh->submeshes[i].empty()) continue;
    item.material = r.materials[i].get();
    item.materialIndex = i;
    item.submesh = i;
    (item.material->transparent() ? transparentItems_ : opaqueItems_).push_back(item);
  }
}

void RenderQueue::group(std::vector<Item>& items, std::vector<DrawBatch>& out) {
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    // The output must be empty on entry: that check opens the first batch and keeps items[i - 1]
    // from being read at i = 0. Only neighbours merge, so transparent items keep their order at
    // the price of more batches.
    if (out.empty() || !sameBatch(it, items[i - 1])) {
      DrawBatch b;
      // The batch shares ownership of mesh and material, where the item has only raw pointers.
      b.mesh = it.renderer->mesh();
      b.submesh = it.submesh;
      b.material = it.renderer->materials[it.materialIndex];
      b.lightmapIndex = it.lightmapIndex;
      b.firstInstance = instances_.size();
      b.distance = it.distance;
      b.nearest = it.nearest;
      out.push_back(std::move(b));
    }
    instances_.push_back(it.instance);
    ++out.back().instanceCount;
  }
}

}  // namespace engine::render
