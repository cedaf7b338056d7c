/*
 * Picks one detail stage per update from the actor's position and passes it to meshes, renderers
 * and other controllers. The start method packs the shape, count and height options into
 * controlMode, which the area tests then read. Each update walks the areas in order, takes the
 * stage of the first match or OffAreasStage, and hands it to apply, which acts only on a change
 * from lastState. A forced stage suspends this evaluation until Undefined is forced.
 */
#include "game/world/lod_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/io.h"
#include "game/world/lod_mesh.h"

namespace game::world {

using engine::core::Vector2;

namespace {
// The viewer's eye stands this far above the height the areas' conditions mean.
constexpr float kEyeAbove = 0.25f;
}  // namespace

void LodControl::start() {
  if (Areas.empty()) {
    engine::core::destroy(this);
    return;
  }
  // With no cluster given, the controller drives the LodMesh on its own object; with neither, it
  // has nothing to switch and removes itself.
  if (Cluster.empty()) {
    if (auto* own = getComponent<LodMesh>()) {
      Cluster.push_back(own);
    } else {
      engine::core::destroy(this);
      return;
    }
  }
  bool heights = std::any_of(Areas.begin(), Areas.end(), [](const AreaData& a) { return a.Depth != 0.0f; });
  // The three options add up to one bit mask: two circular areas, one of them with Depth 3, give 1
  // + 2 + 4 = 7, CircMulti25D. It is computed only here, so later changes to Rectangular or to the
  // number of areas do not alter the mode.
  controlMode = static_cast<controlModeData>((Areas.size() != 1 ? 1 : 0) + (Rectangular ? 0 : 2) + (heights ? 4 : 0));
  inheriting = Inheritors.ElementsR.size() + Inheritors.ElementsC.size() > 0;
  // The first stage is already judged from where the object stands.
  followOrigin();
}

void LodControl::update() {
  // Judged before the origins are moved, so a dynamic area is tested where the object stood at the
  // end of the previous update, or at start for the first one.
  if (!isEnforced) evaluate();
  followOrigin();
}

// An area that moves with its object is where the object stands, on both axes of the ground.
void LodControl::followOrigin() {
  if (!DynamicOrigin) return;
  const engine::core::Vector3 own = transform().position();
  for (AreaData& a : Areas) a.Origin = {own.x, own.z};
}

void LodControl::evaluate() {
  const Vector2 at = get2dActorPos();
  const int mode = static_cast<int>(controlMode);
  const bool multi = (mode & 1) != 0, heights = (mode & 4) != 0;
  // Without the multi bit only the first area is tested, and none if the list has been emptied
  // since start.
  const size_t count = multi ? Areas.size() : std::min<size_t>(1, Areas.size());
  for (size_t i = 0; i < count; ++i) {
    if (heights && !actorDepth(i)) continue;
    // The first area that contains the actor wins, so where areas overlap the list order is the
    // priority: a small near area has to come before a larger one around it.
    if (contains(Areas[i], at)) {
      switchToAssociate(i);
      return;
    }
  }
  switchToLast();
}

bool LodControl::contains(const AreaData& area, Vector2 at) {
  return (static_cast<int>(controlMode) & 2) != 0 ? checkCircular2D(area, at) : checkRect2D(area, at);
}

Vector2 LodControl::get2dActorPos() const {
  const engine::core::Vector3 p = data::IO::ActorPosition();
  return {p.x, p.z};
}

// Size holds full extents, so it is halved first: a Size of (10, 4) reaches 5 to each side in x
// and 2 in z, edges included. The half extents stay in rx and ry until the next rectangle test.
bool LodControl::checkRect2D(const AreaData& area, Vector2 at) {
  rx = area.Size.x * 0.5f;
  ry = area.Size.y * 0.5f;
  return std::fabs(area.Origin.x - at.x) <= rx && std::fabs(area.Origin.y - at.y) <= ry;
}

bool LodControl::checkCircular2D(const AreaData& area, Vector2 at) const {
  const float dx = at.x - area.Origin.x, dz = at.y - area.Origin.y;
  return std::sqrt(dx * dx + dz * dz) <= area.Size.x;
}

// The sign of Depth selects the side. Depth 2 passes from actor height 2.25 upwards, because
// kEyeAbove is taken off first; Depth -3 passes only below -2.75.
bool LodControl::actorDepth(size_t areaIndex) const {
  const float depth = Areas[areaIndex].Depth;
  const float y = data::IO::ActorPosition().y - kEyeAbove;
  if (depth == 0.0f) return true;
  return depth < 0.0f ? y < depth : depth <= y;
}

void LodControl::switchToAssociate(size_t areaIndex) { apply(Areas[areaIndex].AssociatedStage); }

void LodControl::switchToLast() { apply(OffAreasStage); }

void LodControl::switchToStage(LodStages stage) { apply(stage); }

void LodControl::apply(LodStages stage) {
  // Keeps meshes and inheritors untouched while the stage stays the same. Code that needs a stage
  // applied again has to reset lastState first, as forceLodStage does.
  if (lastState == stage) return;
  for (auto& mesh : Cluster) {
    if (mesh) mesh->SwitchTo(stage);
  }
  switchInheriters(stage);
  lastState = stage;
}

// Entering TriggerStage disables the listed renderers and forces the listed controllers to
// ForceStage; leaving it enables the renderers and returns the controllers to their own
// evaluation.
void LodControl::switchInheriters(LodStages stage) {
  if (!inheriting) return;
  // This check lets the loops below use ElementsR without testing each entry. One empty reference
  // ends inheriting, which only start turns on again; empty controllers are just skipped.
  if (std::any_of(Inheritors.ElementsR.begin(), Inheritors.ElementsR.end(), [](const auto& r) { return !r; })) {
    inheriting = false;
    return;
  }
  if (Inheritors.triggered && stage != Inheritors.TriggerStage) {
    Inheritors.triggered = false;
    for (auto& r : Inheritors.ElementsR) r->setEnabled(true);
    for (auto& c : Inheritors.ElementsC) {
      if (c) c->forceLodStage(LodStages::Undefined);
    }
  }
  Inheritors.triggered = stage == Inheritors.TriggerStage;
  if (!Inheritors.triggered) return;
  for (auto& r : Inheritors.ElementsR) r->setEnabled(false);
  for (auto& c : Inheritors.ElementsC) {
    if (c) c->forceLodStage(Inheritors.ForceStage);
  }
}

void LodControl::forceLodStage(LodStages stage) {
  isEnforced = stage != LodStages::Undefined;
  // Forgetting the last stage makes the next apply go through even if the stage is the one already
  // shown. On release, that is the apply of the next update.
  lastState = LodStages::Undefined;
  if (!isEnforced) return;
  switchToStage(stage);
  // Triggers the inheritors whatever stage was forced. With Far forced and TriggerStage Near, the
  // apply above releases them and this call triggers them again.
  switchInheriters(Inheritors.TriggerStage);
}

void LodControl::registerType() {
  using engine::core::registerEnum;
  registerEnum<LodStages>("LodStages", {{"Undefined", 0}, {"Near", 1}, {"Medium", 2}, {"Far", 3}, {"Cull", 4}});
  // The registered type names carry a qx prefix that the C++ names lack.
  registerEnum<controlModeData>("qxLodControl/controlModeData",
                                {{"RectSingle2D", 0}, {"RectMulti2D", 1}, {"CircSingle2D", 2}, {"CircMulti2D", 3},
                                 {"RectSingle25D", 4}, {"RectMulti25D", 5}, {"CircSingle25D", 6}, {"CircMulti25D", 7}});
  engine::core::registerStruct<AreaData>("qxLodControl/AreaData")
      .field("AssociatedStage", &AreaData::AssociatedStage)
      .field("Origin", &AreaData::Origin)
      .field("Size", &AreaData::Size)
      .field("Depth", &AreaData::Depth);
  engine::core::registerStruct<InheritorData>("qxLodControl/InheritorData")
      .field("TriggerStage", &InheritorData::TriggerStage)
      .field("ForceStage", &InheritorData::ForceStage)
      .field("ElementsR", &InheritorData::ElementsR)
      .field("ElementsC", &InheritorData::ElementsC)
      .field("triggered", &InheritorData::triggered);
  engine::core::registerComponent<LodControl>("qxLodControl")
      .field("Rectangular", &LodControl::Rectangular)
      .field("UseCollectiveOrigin", &LodControl::UseCollectiveOrigin)
      .field("AutoOrigin", &LodControl::AutoOrigin)
      .field("CollectiveOrigin", &LodControl::CollectiveOrigin)
      .field("DynamicOrigin", &LodControl::DynamicOrigin)
      .field("Areas", &LodControl::Areas)
      .field("OffAreasStage", &LodControl::OffAreasStage)
      .field("Cluster", &LodControl::Cluster)
      .field("Inheritors", &LodControl::Inheritors)
      .field("inheriting", &LodControl::inheriting)
      .field("isEnforced", &LodControl::isEnforced)
      .field("rx", &LodControl::rx)
      .field("ry", &LodControl::ry)
      .field("controlMode", &LodControl::controlMode)
      .field("lastState", &LodControl::lastState);
}

}  // namespace game::world
