#pragma once
// Reads VehicleSetup assets from JSON. A field of the wrong type or an unknown field is reported
// and the default stays; a file that is not JSON gives no asset.
#include <memory>
#include <string>

#include "engine/vehicle/vehicle_setup.h"

namespace engine::vehicle {

class VehicleSetupLoader {
 public:
  // Makes "Vehicles/<Name>" loadable through scene::Resources (the app calls this at start).
  static void registerLoader();
  // `origin` names the text in log lines.
  static std::shared_ptr<VehicleSetup> parse(const std::string& text, const std::string& origin);
};

}  // namespace engine::vehicle
