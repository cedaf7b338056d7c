#include "game/boot.h"

#include "engine/input/input.h"
#include "engine/physics/layer_settings.h"
#include "game/ads/ad_clock.h"
#include "game/ads/ad_settings.h"
#include "game/ads/banner_manager.h"
#include "game/ads/interstitial_manager.h"
#include "game/data/io.h"
#include "game/flow/loading_controller.h"
#include "game/mission/mission_outcome.h"
#include "game/registry.h"
#include "game/autopilot/autopilot_car_controller.h"

namespace game {

std::vector<std::filesystem::path> contentRoots() {
  return {std::filesystem::path(PARKING_SOURCE_DIR) / "content", PARKING_GENERATED_CONTENT_DIR};
}

namespace {

// The game's statics that belong to one run.
void forgetRunState() {
  data::IO::resetCaches();
  ads::InterstitialManager::resetState();
  ads::BannerManager::resetState();
  ads::AdSettings::reset();
  ads::AdClock::useSystemClock();
  mission::MissionOutcome::reset();
  autopilot::AutopilotCarController::enabledForRun = false;
  flow::LoadingController::setLoadStarter({});
}

}  // namespace

void boot(engine::runtime::Runtime& runtime) {
  registerAllTypes();
  engine::physics::LayerSettings::loadFromContent();
  engine::input::Input::loadInputMapFromContent();
  bindRunState(runtime);
}

void bindRunState(engine::runtime::Runtime& runtime) {
  // A run starts with what the store holds, not with what an earlier run cached.
  forgetRunState();
  runtime.atTeardown(forgetRunState);
}

}  // namespace game
