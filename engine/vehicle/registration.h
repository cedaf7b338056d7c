#pragma once
// Makes the vehicle component types known to scene files.
namespace engine::vehicle {

void registerTypes();

}  // namespace engine::vehicle
