/*
 * Shows one of three meshes on an object, or none, as a detail controller asks. The awake method
 * looks up the filter and renderer, and SwitchTo then either puts the stage's mesh into the filter
 * and enables the renderer, or goes through culled to hide both. The extra renderers follow while
 * cullAdditionals is set.
 */
#include "game/world/lod_mesh.h"

#include "engine/core/component_registry.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace game::world {

void LodMesh::awake() {
  meshInput = getComponent<engine::render::MeshFilter>();
  render = getComponent<engine::render::MeshRenderer>();
  cullAdditionals = !CullAlso.empty();
}

void LodMesh::SwitchTo(LodStages stage) {
  std::shared_ptr<engine::core::Mesh> mesh;
  switch (stage) {
    case LodStages::Near: mesh = Near; break;
    case LodStages::Medium: mesh = Middel; break;
    case LodStages::Far: mesh = Far; break;
    case LodStages::Cull: culled(); return;
    // Undefined leaves the object as it is, neither shown nor hidden.
    default: return;
  }
  // A stage without a mesh counts as culled, so leaving Far empty hides the object at that stage.
  if (!mesh) {
    culled();
    return;
  }
  if (meshInput) meshInput->mesh = mesh;
  if (render) render->setEnabled(true);
  if (cullAdditionals) showAdditionals(true);
}

void LodMesh::culled() {
  if (render) render->setEnabled(false);
  // Releases only the filter's hold on the mesh; Near, Middel and Far keep theirs, so a later
  // SwitchTo can bring it back.
  if (meshInput) meshInput->mesh.reset();
  if (cullAdditionals) showAdditionals(false);
}

void LodMesh::showAdditionals(bool state) {
  for (auto& renderer : CullAlso) {
    if (renderer) {
      renderer->setEnabled(state);
    } else {
      // The loop still reaches the remaining renderers this time, but later stage changes skip the
      // list.
      cullAdditionals = false;
    }
  }
}

void LodMesh::registerType() {
  engine::core::registerComponent<LodMesh>("qxLodMesh")
      .field("Near", &LodMesh::Near)
      .field("Middel", &LodMesh::Middel)
      .field("Far", &LodMesh::Far)
      .field("CullAlso", &LodMesh::CullAlso)
      .field("cullAdditionals", &LodMesh::cullAdditionals)
      .field("meshInput", &LodMesh::meshInput)
      .field("render", &LodMesh::render);
}

}  // namespace game::world
