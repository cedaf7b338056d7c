#pragma once
// Which input controller drives a car: numbered as scene files give them.
namespace engine::vehicle {

enum class ControllerSelection { Axis = 0, Mouse = 1, Mobile = 2, External = 3, Auto = 4 };

}  // namespace engine::vehicle
