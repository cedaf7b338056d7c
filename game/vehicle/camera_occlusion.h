#pragma once
// Keeps a view of the player car clear of the geometry around it: a sphere swept from the car's
// camera target towards where the view wants to be says how far the camera may go; it comes in
// at once when something is in the way and eases back out when the way is free again.
#include "engine/core/vector3.h"

namespace engine::physics {
class Rigidbody;
}

namespace game::vehicle {

class CameraOcclusion {
 public:
  // The camera's own size: it keeps this far from walls, ceilings and cars.
  static constexpr float kRadius = 0.35f;
  // Metres a second the allowed distance grows back by once the way is clear.
  static constexpr float kEaseOutSpeed = 4.0f;
  // Metres the camera keeps below the height where it would touch a ceiling.
  static constexpr float kCeilingMargin = 0.15f;

  // Where the camera may stand on the way from `pivot` to `wanted`, seen past `car` (whose own
  // colliders never block its view). `dt` eases the distance back out.
  engine::core::Vector3 resolve(const engine::core::Vector3& pivot, const engine::core::Vector3& wanted,
                                const engine::physics::Rigidbody* car, float dt);
  // The highest point above `pivot`, up to `height`, that the camera can take.
  static float clearHeight(const engine::core::Vector3& pivot, float height, const engine::physics::Rigidbody* car);

  // Whether the last resolve pulled the camera in.
  bool pulledIn() const { return pulledIn_; }
  void reset() { allowed_ = -1.0f; }

 private:
  float allowed_ = -1.0f;  // the distance from the pivot in use; negative before the first frame
  bool pulledIn_ = false;
};

}  // namespace game::vehicle
