#pragma once
// A marker of a track that shows itself from a given zone on and goes once a later zone is
// reached.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine::render {
class MeshRenderer;
}

namespace game::mission {

class LevelController;

class HintPointController : public engine::core::Component {
 public:
  engine::core::Ref<engine::render::MeshRenderer> mesh;
  int32_t showOnID = 0;
  int32_t destoryOnIdCleared = 20;
  engine::core::Ref<LevelController> levelControl;

  void start() override;
  void update() override;

  static void registerType();

 private:
  void showByZone();
};

}  // namespace game::mission
