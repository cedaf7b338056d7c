#pragma once
// Decides a detail stage from areas on the ground plane around the viewer (the actor position
// that the camera rig publishes), optionally with a height condition, and applies it to a
// cluster of meshes and to dependent renderers and controllers ("inheritors"). Stages are only
// applied when they change.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "game/world/lod_stages.h"

namespace engine::render {
class MeshRenderer;
}

namespace game::world {

class LodMesh;

class LodControl : public engine::core::Component {
 public:
  struct AreaData {
    LodStages AssociatedStage = LodStages::Undefined;
    engine::core::Vector2 Origin;  // x and z of the ground plane
    engine::core::Vector2 Size;    // rectangle width (x) and depth (z); a circle's radius in x
    float Depth = 0.0f;            // 0: no height condition
  };
  struct InheritorData {
    LodStages TriggerStage = LodStages::Near;
    LodStages ForceStage = LodStages::Cull;
    std::vector<engine::core::Ref<engine::render::MeshRenderer>> ElementsR;
    std::vector<engine::core::Ref<LodControl>> ElementsC;
    bool triggered = false;
  };
  // Bit 0: several areas; bit 1: circles; bit 2: height conditions.
  enum class controlModeData {
    RectSingle2D = 0, RectMulti2D = 1, CircSingle2D = 2, CircMulti2D = 3,
    RectSingle25D = 4, RectMulti25D = 5, CircSingle25D = 6, CircMulti25D = 7
  };

  bool Rectangular = true;
  bool UseCollectiveOrigin = false;
  bool AutoOrigin = false;
  engine::core::Vector3 CollectiveOrigin;
  bool DynamicOrigin = false;
  std::vector<AreaData> Areas;
  LodStages OffAreasStage = LodStages::Far;
  std::vector<engine::core::Ref<LodMesh>> Cluster;
  InheritorData Inheritors;
  bool inheriting = false;
  bool isEnforced = false;
  float rx = 0.0f, ry = 0.0f;
  controlModeData controlMode = controlModeData::RectSingle2D;
  LodStages lastState = LodStages::Undefined;

  void start() override;
  void update() override;

  void switchToStage(LodStages stage);
  void forceLodStage(LodStages stage);
  void switchToAssociate(size_t areaIndex);
  void switchToLast();
  void switchInheriters(LodStages stage);
  // Whether the actor's height passes the area's condition.
  bool actorDepth(size_t areaIndex) const;
  engine::core::Vector2 get2dActorPos() const;
  bool checkRect2D(const AreaData& area, engine::core::Vector2 at);
  bool checkCircular2D(const AreaData& area, engine::core::Vector2 at) const;

  static void registerType();

 private:
  void evaluate();
  void followOrigin();
  bool contains(const AreaData& area, engine::core::Vector2 at);
  void apply(LodStages stage);
};

}  // namespace game::world
