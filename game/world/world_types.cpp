#include "game/world/world_types.h"

#include "game/world/car_glow.h"
#include "game/world/carpark_world_lod.h"
#include "game/world/channel_blink_light.h"
#include "game/world/legacy_lightmaps.h"
#include "game/world/lod_control.h"
#include "game/world/lod_mesh.h"
#include "game/world/quality_setup.h"
#include "game/world/scene_glow.h"
#include "game/world/sun_environment.h"

namespace game::world {

void registerWorldTypes() {
  // The car glow first: the scene glow shares its intensity and zoom records.
  CarGlow::registerType();
  SceneGlow::registerType();
  // The mesh before the controller: the controller's cluster names it.
  LodMesh::registerType();
  LodControl::registerType();
  CarparkWorldLod::registerType();
  SunEnvironment::registerType();
  ChannelBlinkLight::registerType();
  ChannelLML::registerType();
  ApplyQualityController::registerType();
  DeleteAtQuality::registerType();
  RiverController::registerType();
  LegacyLightmapElement::registerType();
  LegacyLightmapSerializer::registerType();
  LegacyLightmapData::registerType();
  SegmentController::registerType();
}

}  // namespace game::world
