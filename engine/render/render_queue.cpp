#include "engine/render/render_queue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace engine::render {
namespace {

struct Plane {
  core::Vector3 normal;
  float d = 0.0f;
};

// The six planes of the view volume, normals pointing inwards (from the clip matrix's rows).
std::array<Plane, 6> frustumPlanes(const core::Matrix4x4& m) {
  auto row = [&](int r) { return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
  auto r3 = row(3);
  std::array<Plane, 6> planes;
  for (int i = 0; i < 6; ++i) {
    auto r = row(i / 2);
    float sign = i % 2 == 0 ? 1.0f : -1.0f;
    planes[i] = {{r3[0] + sign * r[0], r3[1] + sign * r[1], r3[2] + sign * r[2]}, r3[3] + sign * r[3]};
  }
  return planes;
}

bool visible(const std::array<Plane, 6>& planes, const core::Bounds& b) {
  for (const Plane& p : planes) {
    float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                  std::fabs(p.normal.z) * b.extents.z;
    if (core::Vector3::dot(p.normal, b.center) + p.d + reach < 0.0f) return false;
  }
  return true;
}

bool seesLayer(const Camera& camera, int layer) {
  return (static_cast<uint32_t>(camera.cullingMask) >> (static_cast<uint32_t>(layer) & 31u)) & 1u;
}

auto opaqueOrder(const auto& i) {
  return std::make_tuple(i.material->id(), i.mesh, i.submesh, i.lightmapIndex, i.distance);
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
    if (a.material->renderQueue() != b.material->renderQueue()) return a.material->renderQueue() < b.material->renderQueue();
    return a.distance > b.distance;
  });
  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  group(opaqueItems_, opaque_);
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const DrawBatch& a, const DrawBatch& b) { return a.distance < b.distance; });
  group(transparentItems_, transparent_);
}

void RenderQueue::collect(const Camera& camera) {
  opaqueItems_.clear();
  transparentItems_.clear();
  particles_.clear();
  visible_ = culled_ = 0;
  core::Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  std::array<Plane, 6> planes = frustumPlanes(viewProj);
  core::Vector3 eye = camera.transform().position();
  for (MeshRenderer* r : MeshRenderer::all()) {
    if (!r->isActiveAndEnabled() || !seesLayer(camera, r->gameObject().layer())) continue;
    if (!r->mesh() || r->materials.empty()) continue;
    if (!visible(planes, r->bounds())) {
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
  std::stable_sort(emitters.begin(), emitters.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& e : emitters) particles_.push_back(e.second);
}

void RenderQueue::addRenderer(MeshRenderer& r, const core::Vector3& eye) {
  const core::Mesh* mesh = r.mesh().get();
  Item item;
  item.renderer = &r;
  item.mesh = mesh;
  item.lightmapIndex = r.lightmapIndex;
  item.distance = (r.bounds().center - eye).sqrMagnitude();
  item.instance = {r.transform().localToWorldMatrix(), r.lightmapScaleOffset};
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
    if (out.empty() || !sameBatch(it, items[i - 1])) {
      DrawBatch b;
      b.mesh = it.renderer->mesh();
      b.submesh = it.submesh;
      b.material = it.renderer->materials[it.materialIndex];
      b.lightmapIndex = it.lightmapIndex;
      b.firstInstance = instances_.size();
      b.distance = it.distance;
      out.push_back(std::move(b));
    }
    instances_.push_back(it.instance);
    ++out.back().instanceCount;
  }
}

}  // namespace engine::render
