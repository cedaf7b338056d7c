#pragma once
// Makes a complete car from its setup, with the structure every car of the game has (car
// prefabs use the same one):
//
//   <name>            layer "chassie"; Rigidbody, Drivetrain, Axles, CarDynamics (setup, selection)
//     Body            layer "chassie"; BoxCollider: the body from ground clearance to roof
//     WheelFL, WheelFR, WheelRL, WheelRR
//                     layer "Wheel"; Wheel, SphereCollider (the tyre, flush with its outer face)
//       Model         empty: the visible wheel goes here; it is turned by steering and spin
//
// The root stands on the ground under the middle of the wheelbase, +z forward; the wheels' objects
// stand where their hubs are at rest. Input controllers are added by whoever drives the car.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/vehicle/controller_selection.h"
#include "engine/vehicle/vehicle_setup.h"

namespace engine::vehicle {

core::GameObject* buildVehicle(const std::shared_ptr<VehicleSetup>& setup, const std::string& name,
                               const core::Vector3& position, const core::Quaternion& rotation = {},
                               ControllerSelection selection = ControllerSelection::External);

}  // namespace engine::vehicle
