#pragma once
// A body moved by the physics simulation (or, when kinematic, by its transform). Its colliders
// are those on its object and below it, up to the next Rigidbody down the tree. Settings take
// effect from the next physics step; forces apply to the next step.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine::physics {

namespace internal {
struct BodyProxy;
class Simulation;
}  // namespace internal

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 3 };
enum class RigidbodyInterpolation { None = 0, Interpolate = 1 };

class Rigidbody final : public core::Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  // Interpolate shows the body between its last two physics poses during frames, so it moves
  // smoothly when frames and physics steps do not line up.
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  bool detectCollisions = true;
  float maxAngularVelocity = 7.0f;

  static void registerType();

  ~Rigidbody() override;
  void onEnable() override;
  void onDisable() override;

  core::Vector3 velocity() const;
  void setVelocity(const core::Vector3& v);
  core::Vector3 angularVelocity() const;
  void setAngularVelocity(const core::Vector3& w);
  // The velocity of the body at a point in world space.
  core::Vector3 getPointVelocity(const core::Vector3& worldPoint) const;

  // The centre of mass in the body's local space; worked out from the colliders until it is set.
  core::Vector3 centerOfMass() const;
  void setCenterOfMass(const core::Vector3& local);
  void resetCenterOfMass();
  core::Vector3 worldCenterOfMass() const;
  // The diagonal of the inertia tensor about the centre of mass, in local axes.
  core::Vector3 inertiaTensor() const;

  // The pose of the body as the simulation holds it (the transform may show an interpolated one).
  core::Vector3 position() const;
  core::Quaternion rotation() const;

  void addForce(const core::Vector3& force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(const core::Vector3& localForce, ForceMode mode = ForceMode::Force);
  void addTorque(const core::Vector3& torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(const core::Vector3& localTorque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const core::Vector3& force, const core::Vector3& worldPoint,
                          ForceMode mode = ForceMode::Force);

  void sleep();
  bool isSleeping() const;
  void wakeUp();

  // Whether the physics world currently simulates this body.
  bool inWorld() const { return proxy_ != nullptr; }

 private:
  friend class internal::Simulation;
  internal::BodyProxy* liveProxy() const;

  internal::BodyProxy* proxy_ = nullptr;
  core::Vector3 centerOfMass_;
  bool centerOfMassSet_ = false;
};

}  // namespace engine::physics
