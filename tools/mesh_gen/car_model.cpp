/*
 * Builds the meshes of one car on request, with nothing cached: each call fills a fresh soup or
 * mesher and welds it into a mesh with the same crease angle. The plan and the layout are made
 * once and shared by these calls. The design's skin decides which variants exist: far versions for
 * Npc, lit lamp covers for Player.
 */
#include "tools/mesh_gen/car_model.h"

#include "tools/mesh_gen/body_details.h"
#include "tools/mesh_gen/body_mesher.h"
#include "tools/mesh_gen/cabin_interior.h"
#include "tools/mesh_gen/npc_skin.h"
#include "tools/mesh_gen/player_skin.h"
#include "tools/mesh_gen/wheel_mesher.h"

namespace mesh_gen {
namespace {

// Both skins are built at the first call and live until the program ends, so the returned
// reference stays valid. The cast gives the two branches a common type.
const BodySkin& skinOf(const CarDesign& d) {
  static const PlayerSkin player;
  static const NpcSkin npc;
  return d.skin == CarDesign::Skin::Player ? static_cast<const BodySkin&>(player) : npc;
}

}  // namespace

// The layout refers to this object's own plan_, so plan_ has to be declared before layout_ in the
// class.
CarModel::CarModel(const CarDesign& design) : plan_(design), layout_(plan_) {}

std::string CarModel::meshPath(const std::string& part) const {
  return design().meshFolder + "/" + design().name + "_" + part;
}

std::shared_ptr<engine::core::Mesh> CarModel::body() const { return bodyOf(plan_, true); }

std::shared_ptr<engine::core::Mesh> CarModel::bodyFar() const {
  if (design().skin != CarDesign::Skin::Npc) return nullptr;
  return bodyOf(BodyPlan(design(), BodyPlan::Detail::Far), false);
}

std::shared_ptr<engine::core::Mesh> CarModel::bodyOf(const BodyPlan& plan, bool cabin) const {
  const BodySkin& skin = skinOf(design());
  MeshSoup soup(skin.submeshCount());
  BodyMesher mesher(plan, skin);
  mesher.loft(soup);
  mesher.faces(soup);
  // The details take their places from layout_, which comes from plan_, even when a far plan is
  // passed in.
  BodyDetails(plan, layout_, skin).add(soup);
  if (cabin) CabinInterior(plan, skin).add(soup);
  return soup.build(kCreaseDegrees);
}

std::shared_ptr<engine::core::Mesh> CarModel::wheelFar() const {
  const CarDesign& d = design();
  if (d.skin != CarDesign::Skin::Npc) return nullptr;
  WheelMesher wheel(d.setup.wheel.radius, d.setup.wheel.width, d.rimShare, d.spokes, true);
  return wheel.buildFar().build(kCreaseDegrees);
}

std::shared_ptr<engine::core::Mesh> CarModel::wheel() const {
  const CarDesign& d = design();
  WheelMesher wheel(d.setup.wheel.radius, d.setup.wheel.width, d.rimShare, d.spokes, d.skin == CarDesign::Skin::Npc);
  return wheel.build().build(kCreaseDegrees);
}

std::vector<CarModel::NamedMesh> CarModel::litLamps() const {
  if (design().skin != CarDesign::Skin::Player) return {};
  BodyDetails details(plan_, layout_, skinOf(design()));
  auto mesh = [&](LampKind kind, std::optional<int> side = std::nullopt) {
    return details.litLamps(kind, side).build(kCreaseDegrees);
  };
  // These names become mesh path suffixes and must equal the lamp names in the prefab's glow
  // table, which looks the covers up by the same path.
  return {{"brake", mesh(LampKind::Brake)},
          {"reverse", mesh(LampKind::Reverse)},
          {"indicator_left", mesh(LampKind::Indicator, -1)},
          {"indicator_right", mesh(LampKind::Indicator, 1)},
          {"head", mesh(LampKind::Head)}};
}

}  // namespace mesh_gen
