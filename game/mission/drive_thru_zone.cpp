/*
 * Tracks one zone of an ordered course by comparing its id with the level controller's current
 * zone. update tints the zone by its place in that order until it is passed, then clear reports it
 * to the controller and starts the fade that ends by destroying the object. The passed flag and
 * the Clear state together make sure the report is sent once. Without a level controller the zone
 * stays idle.
 */
#include "game/mission/drive_thru_zone.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/mission/level_controller.h"
#include "game/mission/zone_id.h"

namespace game::mission {

using engine::core::GameObject;

void DriveThruZone::start() {
  if (GameObject* logic = GameObject::find("_logic")) levelControl = logic->getComponent<LevelController>();
  if (auto* zone = getComponent<ZoneID>()) id = zone->id;
  // Starts beyond the largest possible Range of 10, so the zone cannot pass until a smaller
  // distance has been written.
  distance = 1000.0f;
  // The limits keep a badly filled field usable: a range of 0 becomes 0.05 and one of 50 becomes
  // 10.
  Range = engine::core::mathf::clamp(ZoneID::byDifficulty(RangeEasy, RangeNormal, RangeHard), 0.05f, 10.0f);
  const bool current = levelControl && levelControl->currentZoneID == id;
  ZoneID::tint(gameObject(), current ? activeColor : inactiveColor);
}

void DriveThruZone::update() {
  if (!levelControl) return;
  const int32_t current = levelControl->currentZoneID;
  // Only the current zone can be passed, so driving through a later one early has no effect. Once
  // set, the flag stays, even when the controller moves on to another zone.
  if (!passed && id == current && distance < Range) passed = true;
  if (passed) {
    // The object lives on for seconds while it fades, so this check stops later frames from
    // clearing it again.
    if (state != States::Clear) clear();
    return;
  }
  tintByOrder(current);
}

void DriveThruZone::tintByOrder(int32_t current) {
  // With current zone 4, zone 5 shows as next, zone 4 as active and the others as inactive.
  // Comparing with the stored state limits tinting to the frames where it changes.
  if (id == current + 1) {
    if (state != States::Next) {
      state = States::Next;
      ZoneID::tint(gameObject(), nextColor);
    }
  } else if (id == current) {
    if (state != States::Active) {
      state = States::Active;
      ZoneID::tint(gameObject(), activeColor);
    }
  } else if (state != States::Inactive) {
    state = States::Inactive;
    ZoneID::tint(gameObject(), inactiveColor);
  }
}

// Uses levelControl without a check; update, its caller, has already returned if there is none.
void DriveThruZone::clear() {
  state = States::Clear;
  ZoneID::tint(gameObject(), clearedColor);
  if (auto* zone = getComponent<ZoneID>()) levelControl->zoneCleared(*zone);
  // Only zones marked for it stop the sector timer and show the cleared text; the others leave the
  // timer running.
  if (canDisableSectorTime) {
    levelControl->sectorTimer.enabled = false;
    levelControl->showClearedText();
  }
  startRoutine(fadeOut());
}

engine::core::Routine DriveThruZone::fadeOut() {
  const Color faded{0.5f, 0.5f, 0.5f, 0.0f};
  // t grows by 4 per second, so the colour reaches full fade after 0.25 s. The loop runs on to 2,
  // about 0.5 s, with the blend held at 1.
  for (float t = 0.0f; t < 2.0f;) {
    t += engine::core::Time::deltaTime() * 4.0f;
    ZoneID::tint(gameObject(), Color::lerp(clearedColor, faded, std::min(t, 1.0f)));
    co_await engine::core::endOfFrame();
  }
  co_await engine::core::waitSeconds(3.0f);
  // Comes about 3.5 s after the zone was cleared, when its tint has long reached zero alpha.
  engine::core::destroy(&gameObject());
}

void DriveThruZone::registerType() {
  engine::core::registerEnum<States>("DriveThruZone/States", {{"Active", 0}, {"Inactive", 1}, {"Next", 2}, {"Clear", 3}});
  engine::core::registerComponent<DriveThruZone>("DriveThruZone")
      .field("RangeHard", &DriveThruZone::RangeHard)
      .field("RangeNormal", &DriveThruZone::RangeNormal)
      .field("RangeEasy", &DriveThruZone::RangeEasy)
      .field("Range", &DriveThruZone::Range)
      .field("canDisableSectorTime", &DriveThruZone::canDisableSectorTime)
      .field("state", &DriveThruZone::state)
      .field("activeColor", &DriveThruZone::activeColor)
      .field("nextColor", &DriveThruZone::nextColor)
      .field("clearedColor", &DriveThruZone::clearedColor)
      .field("inactiveColor", &DriveThruZone::inactiveColor)
      .field("levelControl", &DriveThruZone::levelControl)
      .field("target", &DriveThruZone::target)
      .field("id", &DriveThruZone::id)
      .field("passed", &DriveThruZone::passed)
      .field("distance", &DriveThruZone::distance);
}

}  // namespace game::mission
