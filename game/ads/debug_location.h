#pragma once
// Which user location the consent service assumes: the real one, or (development builds only)
// a simulated one inside or outside the EEA.
#include <cstdint>

namespace game::ads {

enum class DebugLocation : int32_t {
  UseRealUserLocation = 0,
  SimulateRequiringConsentEeaUser = 1,
  SimulateConsentFreeNonEeaUser = 2,
};

}  // namespace game::ads
