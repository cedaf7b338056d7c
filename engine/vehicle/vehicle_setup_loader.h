#pragma once
// Reads VehicleSetup assets from JSON (content/Vehicles/<Name>.json, the members as in
// vehicle_setup.h). A field of the wrong type or an unknown field is reported with file and
// field and the default stays; a file that is not JSON gives no asset.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/vehicle/vehicle_setup.h"

namespace engine::vehicle {

class VehicleSetupLoader {
 public:
  // Makes "Vehicles/<Name>" loadable through scene::Resources (the app calls this at start).
  static void registerLoader();
  // `label` names the text in log lines ("Vehicles/Common.json").
  static core::Result<std::shared_ptr<VehicleSetup>> parse(std::string_view text, const std::string& label);
};

}  // namespace engine::vehicle
