#pragma once
// Steering by keys: a key gives all or nothing, so the wheel is turned at a rate and to a lock
// that depend on the speed (quick and to full lock when parking, gentler from town speeds on),
// and comes back smoothly when the key is let go. An analogue stick goes through the same limits.
namespace game::vehicle {

class KeySteering {
 public:
  // Up to this speed the keys steer at full rate to full lock ...
  static constexpr float kParkingKmh = 8.0f;
  // ... and from this speed on at the gentle rate to the gentle lock.
  static constexpr float kTownKmh = 35.0f;
  static constexpr float kParkingRate = 3.0f;  // of full lock per second
  static constexpr float kTownRate = 0.9f;
  static constexpr float kTownLock = 0.45f;
  static constexpr float kReturnRate = 2.5f;  // of full lock per second, at any speed

  // The steering for this frame from the axis value (-1..1) at this speed.
  float update(float axis, float kmh, float dt);
  float value() const { return value_; }

  static float lock(float kmh);
  static float rate(float kmh);

 private:
  float value_ = 0.0f;
};

}  // namespace game::vehicle
