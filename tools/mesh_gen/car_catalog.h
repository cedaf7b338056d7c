#pragma once
// The designs of every car the game shows: the six player cars, the traffic car and the two
// parked-car shapes. Player and traffic cars take their dimensions from their tuning
// ("Vehicles/<Name>"); the parked shapes, which never drive, carry their own.
#include <functional>
#include <string>
#include <vector>

#include "tools/mesh_gen/car_design.h"

namespace mesh_gen {

class CarCatalog {
 public:
  using SetupOf = std::function<engine::vehicle::VehicleSetup(const std::string& name)>;

  static const std::vector<std::string>& playerNames();
  // Player cars in the catalogue's order (Common, Cargo, Strong, Rapid, Law, Bolt).
  static std::vector<CarDesign> playerCars(const SetupOf& setupOf);
  // "traffic" (tuning "Vehicles/Traffic"), "parked_hatchback" and "parked_saloon".
  static std::vector<CarDesign> npcCars(const SetupOf& setupOf);
  // The traffic cars that drive the tracks ("Prefabs/Traffic/<prefab>"): design, prefab name,
  // tuning ("Vehicles/<tuning>") and whether it carries a siren.
  struct TrafficKind {
    std::string design;
    std::string prefab;
    std::string tuning;
    bool police;
  };
  static const std::vector<TrafficKind>& trafficKinds();
  static CarDesign design(const std::string& name, const SetupOf& setupOf);
};

}  // namespace mesh_gen
