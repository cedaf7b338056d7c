#include "game/registry.h"

#include "engine/audio/audio_system.h"
#include "engine/gui/gui_layer.h"
#include "engine/physics/registration.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene_file_source.h"
#include "engine/vehicle/registration.h"
#include "engine/vehicle/vehicle_setup_loader.h"
#include "game/ads/ads_types.h"
#include "game/autopilot/autopilot_types.h"
#include "game/data/data_types.h"
#include "game/flow/flow_types.h"
#include "game/mission/mission_types.h"
#include "game/ui/ui_types.h"
#include "game/vehicle/vehicle_types.h"
#include "game/world/world_types.h"

namespace game {

void registerAllTypes() {
  // The engine's services first: game records refer to their types.
  engine::scene::registerSceneFiles();
  engine::render::registerRenderTypes();
  engine::gui::GuiLayer::registerTypes();
  engine::audio::AudioSystem::registerTypes();
  engine::physics::registerTypes();
  engine::vehicle::VehicleSetupLoader::registerLoader();
  engine::vehicle::registerTypes();
  data::registerDataTypes();
  ads::registerAdsTypes();
  ui::registerUiTypes();
  world::registerWorldTypes();
  vehicle::registerVehicleTypes();
  mission::registerMissionTypes();
  autopilot::registerAutopilotTypes();
  flow::registerFlowTypes();
}

}  // namespace game
