/*
 * Gathers the registration of the mission components behind one call, so that its caller needs
 * none of their headers.
 */
#include "game/mission/mission_types.h"

#include "game/mission/drive_thru_zone.h"
#include "game/mission/gear_readout.h"
#include "game/mission/hint_point_controller.h"
#include "game/mission/level_controller.h"
#include "game/mission/life_lost_cue.h"
#include "game/mission/mission_time_readout.h"
#include "game/mission/navi_guide.h"
#include "game/mission/obstacle_controller.h"
#include "game/mission/parking_zone_controller.h"
#include "game/mission/rank_control.h"
#include "game/mission/sensor_display.h"
#include "game/mission/zone_id.h"

namespace game::mission {

// A new component needs its include above and its call here. Enums and records that a component
// uses can be registered by its own registerType(), as NaviGuide does.
void registerMissionTypes() {
  ZoneID::registerType();
  ParkingZoneController::registerType();
  DriveThruZone::registerType();
  ObstacleController::registerType();
  HintPointController::registerType();
  RankControl::registerType();
  NaviGuide::registerType();
  LevelController::registerType();
  LifeLostCue::registerType();
  GearReadout::registerType();
  MissionTimeReadout::registerType();
  SensorDisplay::registerType();
}

}  // namespace game::mission
