#pragma once
// One object with up to three mesh versions (near, medium, far) that a detail controller swaps
// in, or hides; renderers listed in `CullAlso` show and hide with it.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/mesh.h"
#include "engine/core/ref.h"
#include "game/world/lod_stages.h"

namespace engine::render {
class MeshFilter;
class MeshRenderer;
}  // namespace engine::render

namespace game::world {

class LodMesh : public engine::core::Component {
 public:
  std::shared_ptr<engine::core::Mesh> Near;
  std::shared_ptr<engine::core::Mesh> Middel;
  std::shared_ptr<engine::core::Mesh> Far;
  std::vector<engine::core::Ref<engine::render::MeshRenderer>> CullAlso;
  bool cullAdditionals = false;
  engine::core::Ref<engine::render::MeshFilter> meshInput;
  engine::core::Ref<engine::render::MeshRenderer> render;

  void awake() override;

  void SwitchTo(LodStages stage);
  void showAdditionals(bool state);
  void culled();

  static void registerType();
};

}  // namespace game::world
