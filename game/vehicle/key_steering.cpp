#include "game/vehicle/key_steering.h"

#include <cmath>

#include "engine/core/mathf.h"

namespace game::vehicle {

namespace mathf = engine::core::mathf;

namespace {

float townShare(float kmh) { return mathf::clamp01((kmh - KeySteering::kParkingKmh) / (KeySteering::kTownKmh - KeySteering::kParkingKmh)); }

}  // namespace

float KeySteering::lock(float kmh) { return mathf::lerp(1.0f, kTownLock, townShare(kmh)); }

float KeySteering::rate(float kmh) { return mathf::lerp(kParkingRate, kTownRate, townShare(kmh)); }

float KeySteering::update(float axis, float kmh, float dt) {
  const float target = mathf::clamp(axis, -1.0f, 1.0f) * lock(kmh);
  // Turning further out goes at the speed's rate; back towards the middle (a key let go, the
  // other key pressed, a lock that narrows as the car speeds up) at the return rate.
  const bool outwards = std::fabs(target) > std::fabs(value_) && target * value_ >= 0.0f;
  value_ = mathf::moveTowards(value_, target, (outwards ? rate(kmh) : kReturnRate) * dt);
  return value_;
}

}  // namespace game::vehicle
