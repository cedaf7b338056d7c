#pragma once
// The player car's parking sensors: rays from the front and the rear bumper (left, middle and
// right) find the nearest obstacle at each end, and the beeps quicken as it comes closer.
#include <optional>

#include "engine/core/game_object.h"

namespace engine::physics {
class Rigidbody;
}

namespace game::vehicle {

class ParkingSensors {
 public:
  // Metres a bumper's rays reach.
  static constexpr float kRange = 2.5f;
  // Beeps start this close ...
  static constexpr float kBeepRange = 1.5f;
  // ... and run together into one tone this close.
  static constexpr float kToneRange = 0.3f;
  static constexpr float kSlowestBeep = 0.7f;  // seconds between beeps at kBeepRange
  static constexpr float kFastestBeep = 0.08f;  // just outside kToneRange

  // The nearest obstacle ahead of the front bumper and behind the rear one, in metres.
  struct Reading {
    std::optional<float> front;
    std::optional<float> rear;
    std::optional<float> nearest() const;
  };

  // Senses around the car whose rigid body is on `body`, from its body box (on it or a child);
  // the car's own colliders are never seen.
  static Reading sense(const engine::core::GameObject& body);

  // Seconds between beeps for an obstacle this far: none beyond kBeepRange, 0 for the steady tone.
  static std::optional<float> beepInterval(float distance);
};

}  // namespace game::vehicle
