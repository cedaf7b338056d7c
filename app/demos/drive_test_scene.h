#pragma once
// The scene "drive_test": a flat ground, a 15 % ramp, a row of cones, a wall and one car
// ("Vehicles/Common") with the built-in DriveTestDriver and a DriveTestProbe that prints its
// speed, gear and engine speed every 0.5 s. For tuning cars headless:
//   parking --headless --scene drive_test --seconds 60
#include <string>

namespace parking::app::demos {

// Registers the scene with scene::SceneManager. Layer names and the VehicleSetup loader should
// be set up before the scene is loaded.
void registerDriveTestScene();
// Builds the scene into the world now (what the registered builder does).
void buildDriveTestScene(const std::string& carSetup = "Vehicles/Common");

}  // namespace parking::app::demos
