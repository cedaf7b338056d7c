/*
 * Links a zone to the controller of its kind and feeds it the distance. start fixes the section
 * time for the chosen difficulty and looks up the one controller that connectingType names; update
 * then copies distance into it. byDifficulty and tint are static helpers that need no ZoneID
 * instance.
 */
#include "game/mission/zone_id.h"

#include "engine/core/component_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/io.h"
#include "game/mission/drive_thru_zone.h"
#include "game/mission/parking_zone_controller.h"

namespace game::mission {

float ZoneID::byDifficulty(float easy, float normal, float hard) {
  switch (data::IO::Settings::Difficulty()) {
    case 0: return easy;
    case 1: return normal;
    default: return hard;
  }
}

void ZoneID::tint(engine::core::GameObject& zone, const engine::core::Color& color) {
  auto* renderer = zone.getComponent<engine::render::MeshRenderer>();
  // A renderer on the zone itself is preferred; a zone with none there or among its children is
  // left as it is.
  if (!renderer) renderer = zone.getComponentInChildren<engine::render::MeshRenderer>(true);
  if (!renderer) return;
  if (auto material = renderer->material()) material->setColor("_TintColor", color);
}

void ZoneID::start() {
  // Overwrites whatever the field held, and a later change of difficulty is not picked up until
  // start runs again.
  GivenSectiontime = byDifficulty(GivenSectiontimeEasy, GivenSectiontimeNormal, GivenSectiontimeHard);
  if (connectingType == ConnectingType::Parking) {
    cPark = getComponent<ParkingZoneController>();
  } else {
    cThru = getComponent<DriveThruZone>();
  }
}

void ZoneID::update() {
  // An inactive zone leaves its controller with the last distance copied.
  if (!active) return;
  if (connectingType == ConnectingType::Parking) {
    if (cPark) cPark->distance = distance;
  } else if (cThru) {
    cThru->distance = distance;
  }
}

void ZoneID::registerType() {
  // Names and numbers repeat the enums in the class and have to change with them.
  engine::core::registerEnum<SectionTimeType>("ZoneID/SectionTimeType", {{"None", 0}, {"Start", 1}, {"End", 2}});
  engine::core::registerEnum<ConnectingType>("ZoneID/ConnectingType", {{"Parking", 0}, {"DriveThru", 1}});
  engine::core::registerComponent<ZoneID>("ZoneID")
      .field("id", &ZoneID::id)
      .field("sectionTimeType", &ZoneID::sectionTimeType)
      .field("GivenSectiontimeHard", &ZoneID::GivenSectiontimeHard)
      .field("GivenSectiontimeNormal", &ZoneID::GivenSectiontimeNormal)
      .field("GivenSectiontimeEasy", &ZoneID::GivenSectiontimeEasy)
      .field("GivenSectiontime", &ZoneID::GivenSectiontime)
      .field("connectingType", &ZoneID::connectingType)
      .field("distance", &ZoneID::distance)
      .field("active", &ZoneID::active)
      .field("cPark", &ZoneID::cPark)
      .field("cThru", &ZoneID::cThru);
}

}  // namespace game::mission
