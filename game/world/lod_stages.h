#pragma once
// The detail stages that the distance detail control switches between.
#include <cstdint>

namespace game::world {

enum class LodStages : int32_t { Undefined = 0, Near = 1, Medium = 2, Far = 3, Cull = 4 };

}  // namespace game::world
