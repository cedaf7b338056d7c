#pragma once
// One car of the catalogue: its name, how it unlocks, and its two themes.
#include <array>
#include <cstdint>
#include <string>

#include "game/data/themes.h"

namespace game::data {

struct CarState {
  std::string Name;
  // Unlocked by the special condition (secret cards, total stars) instead of the previous car.
  bool requireSpecialCondition = false;
  int32_t requiredStars = 0;
  std::array<Themes, 2> Theme;
};

}  // namespace game::data
