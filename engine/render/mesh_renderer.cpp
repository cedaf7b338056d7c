/*
 * Enters each renderer in a shared registry for as long as it lives, manages its material slots
 * and works out its bounds in the world. Materials can be read as shared or requested as the
 * renderer's own, in which case a slot is cloned on first request and the clone's id remembered.
 * The mesh comes from the filter on the same object, and the bounds are cached until mesh or
 * transform changes.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"

namespace engine::render {

MeshRenderer::MeshRenderer() { registry().add(this); }
MeshRenderer::~MeshRenderer() { registry().remove(this); }

// The local static is built on first use, so it exists by the time the first constructor adds
// itself.
InstanceRegistry<MeshRenderer>& MeshRenderer::registry() {
  static InstanceRegistry<MeshRenderer> r;
  return r;
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
  return materials.empty() ? nullptr : materials.front();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
  if (materials.empty()) materials.resize(1);
  materials[0] = std::move(material);
}

// Ownership goes by id, not by slot: putting another material into a slot makes that slot unowned
// again. Null is never owned.
bool MeshRenderer::owns(const std::shared_ptr<Material>& m) const {
  return m && std::find(ownedIds_.begin(), ownedIds_.end(), m->id()) != ownedIds_.end();
}

// `index` must lie inside `materials`. An empty slot gets a clone of a default material, so the
// slot is filled afterwards.
void MeshRenderer::makeOwnCopy(size_t index) {
  if (owns(materials[index])) return;
  auto base = materials[index] ? materials[index] : std::make_shared<Material>();
  materials[index] = base->clone();
  ownedIds_.push_back(materials[index]->id());
}

std::shared_ptr<Material> MeshRenderer::material() {
  if (materials.empty()) materials.resize(1);
  makeOwnCopy(0);
  return materials[0];
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> material) {
  setSharedMaterial(std::move(material));
  // A material given as "the renderer's own" is not copied again on the next access.
  if (materials[0] && !owns(materials[0])) ownedIds_.push_back(materials[0]->id());
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::ownMaterials() {
  for (size_t i = 0; i < materials.size(); ++i) makeOwnCopy(i);
  return materials;
}

std::shared_ptr<core::Mesh> MeshRenderer::mesh() const {
  // Only a filter that was found is kept; while there is none, each call looks again, so one added
  // later is picked up.
  if (!filter_) filter_ = getComponent<MeshFilter>();
  return filter_ ? filter_->mesh : nullptr;
}

namespace {
// Extents (1, 2, 3) turned 90 degrees about y become (3, 2, 1); without the absolute values,
// negative matrix entries would shrink the box.
core::Bounds transformBounds(const core::Bounds& local, const core::Matrix4x4& m) {
  core::Vector3 center = m.multiplyPoint3x4(local.center);
  core::Vector3 e;
  // Each world extent is the sum of the absolute contributions of the local extents.
  for (int row = 0; row < 3; ++row) {
    float v = std::fabs(m.at(row, 0)) * local.extents.x + std::fabs(m.at(row, 1)) * local.extents.y +
              std::fabs(m.at(row, 2)) * local.extents.z;
    (row == 0 ? e.x : row == 1 ? e.y : e.z) = v;
  }
  return {center, e};
}
}  // namespace

core::Bounds MeshRenderer::bounds() const {
  std::shared_ptr<core::Mesh> m = mesh();
  const core::Transform& t = transform();
  if (!m) return {t.position(), {}};
  // Three things make the cache stale: another mesh, a changed version of the same mesh, or a
  // moved transform. Locking gives null for a mesh that is gone, so a new one at the same address
  // is not mistaken for it.
  if (boundsMesh_.lock() != m || boundsMeshVersion_ != m->version() || boundsTransformVersion_ != t.version()) {
    bounds_ = transformBounds(m->bounds(), t.localToWorldMatrix());
    boundsMesh_ = m;
    boundsMeshVersion_ = m->version();
    boundsTransformVersion_ = t.version();
  }
  return bounds_;
}

void MeshRenderer::registerType() {
  core::registerStruct<Vector4>("Vector4")
      .field("x", &Vector4::x)
      .field("y", &Vector4::y)
      .field("z", &Vector4::z)
      .field("w", &Vector4::w);
  core::registerComponent<MeshRenderer>("MeshRenderer")
      .field("materials", &MeshRenderer::materials)
      .field("lightmapIndex", &MeshRenderer::lightmapIndex)
      .field("lightmapScaleOffset", &MeshRenderer::lightmapScaleOffset)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace engine::render
