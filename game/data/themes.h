#pragma once
// One theme (location) of one car with its missions in play order.
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/condition.h"

namespace game::data {

struct Themes {
  std::string Name;                // "Carpark" or "Channel"; the first part of the scene name
  bool NameRequirePrefix = false;  // scene name is Name + "_" + the mission's Prefix, else + car name
  int32_t requiredStars = 0;       // stars in the car's previous theme that unlock this one
  std::vector<Condition> Mission;
};

}  // namespace game::data
