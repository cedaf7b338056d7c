#pragma once
// The identity of one zone of a track: its place in the clearing order, its role in sector
// timing and its kind (parking or drive-through).
#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game::mission {

class ParkingZoneController;
class DriveThruZone;

class ZoneID : public engine::core::Component {
 public:
  enum class SectionTimeType { None = 0, Start = 1, End = 2 };
  enum class ConnectingType { Parking = 0, DriveThru = 1 };

  int32_t id = 0;
  SectionTimeType sectionTimeType = SectionTimeType::None;
  float GivenSectiontimeHard = 10.0f;
  float GivenSectiontimeNormal = 10.0f;
  float GivenSectiontimeEasy = 10.0f;
  float GivenSectiontime = 10.0f;
  ConnectingType connectingType = ConnectingType::Parking;
  float distance = 10000.0f;
  bool active = false;
  engine::core::Ref<ParkingZoneController> cPark;
  engine::core::Ref<DriveThruZone> cThru;

  void start() override;
  void update() override;

  static void registerType();
  // The value for the difficulty setting: 0 easy, 1 normal, anything else hard.
  static float byDifficulty(float easy, float normal, float hard);
  // Writes a zone's tint into the "_TintColor" of its renderer's own material.
  static void tint(engine::core::GameObject& zone, const engine::core::Color& color);
};

}  // namespace game::mission
