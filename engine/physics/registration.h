#pragma once
// Makes the physics component types known to scene files.
namespace engine::physics {

void registerTypes();

}  // namespace engine::physics
