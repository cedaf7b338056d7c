/*
 * Simulates one wheel as a spring and damper along a ray, with a tyre model at the point the ray
 * hits. After attach, each physics step runs in a fixed order: suspensionRay gives the query,
 * probe turns its hit into compression and load, and solve uses that load for the tyre's forces on
 * the car and the ground. The body is held by reference, and a step does nothing once it is gone.
 */
#include "engine/vehicle/wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/physics/physics_world.h"

namespace engine::vehicle {
namespace {

using core::Vector3;

constexpr float kBumpStopFactor = 10.0f;     // spring rate past full compression
constexpr float kMaxCompressionSpeed = 5.0f;  // m/s: the damper's first touch is no blow

}  // namespace

void Wheel::registerType() {
  core::registerComponent<Wheel>("Wheel")
      .field("radius", &Wheel::radius)
      .field("width", &Wheel::width)
      .field("mass", &Wheel::mass)
      .field("suspensionTravel", &Wheel::suspensionTravel)
      .field("springRate", &Wheel::springRate)
      .field("damperRate", &Wheel::damperRate)
      .field("grip", &Wheel::grip)
      .field("longitudinalStiffness", &Wheel::longitudinalStiffness)
      .field("lateralStiffness", &Wheel::lateralStiffness)
      .field("rollingResistance", &Wheel::rollingResistance)
      .field("model", &Wheel::model);
}

// Radians per second to turns per minute: 10.47 rad/s is about 100 rpm.
float Wheel::rpm() const { return tyre_.angularVelocity() * 60.0f / (2.0f * core::mathf::kPi); }

void Wheel::attach(physics::Rigidbody& body, float restLoad) {
  body_ = &body;
  Vector3 design = body.transform().inverseTransformPoint(transform().position());
  // The spring's sag under the rest load: 2600 N on 26000 N/m is 0.1 m, so full droop lies 0.1 m
  // below the placed hub. The cap at 90% of the travel leaves some bump travel on an overloaded
  // spring.
  float rest = std::clamp(restLoad / std::max(springRate, 1.0f), 0.0f, suspensionTravel * 0.9f);
  droop_ = design - Vector3::up() * rest;
  compression_ = rest;
  justAttached_ = true;
}

TyreParams Wheel::tyreParams() const {
  TyreParams p;
  p.radius = radius;
  // The floor keeps the inertia above zero for a tiny or massless wheel; the defaults give about
  // 0.54 kg m².
  p.inertia = std::max(0.8f * 0.5f * mass * radius * radius, 0.05f);  // a wheel with its tyre, most mass at the rim
  p.grip = grip;
  p.longitudinalStiffness = longitudinalStiffness;
  p.lateralStiffness = lateralStiffness;
  return p;
}

// Angle 0 is the body's +z and positive angles turn towards +x, the right. Needs a live body,
// which solve checks first.
Vector3 Wheel::heading() const {
  float a = steerAngle_ * core::mathf::kDeg2Rad;
  return body_->rotation() * Vector3{std::sin(a), 0.0f, std::cos(a)};
}

physics::RaycastQuery Wheel::suspensionRay() const {
  physics::RaycastQuery q;
  physics::Rigidbody* rb = body_.get();
  if (!rb) return q;
  core::Quaternion rot = rb->rotation();
  // Starts at the hub's place at full compression and reaches the tyre's bottom at full droop,
  // hence the length of travel plus radius.
  q.origin = rb->position() + rot * (droop_ + Vector3::up() * suspensionTravel);
  q.direction = rot * Vector3::down();
  q.maxDistance = suspensionTravel + radius;
  q.ignoreBody = rb;
  return q;
}

void Wheel::probe(float dt, const std::optional<physics::RaycastHit>& hit) {
  physics::Rigidbody* rb = body_.get();
  if (!rb) return;
  // A wheel coming down from the air is compressed from zero; a newly attached one from its rest
  // position, so a car placed at rest gets no damper kick.
  float previous = onGround_ || justAttached_ ? compression_ : 0.0f;
  justAttached_ = false;
  onGround_ = hit.has_value();
  if (!onGround_) {
    compression_ = 0.0f;
    load_ = 0.0f;
    hit_ = {};
    placeHub();
    return;
  }
  hit_ = *hit;
  // With travel 0.18 and radius 0.29, a hit at 0.37 m means 0.10 m of compression; a hit nearer
  // than the radius goes past the travel into the bump stop.
  float x = suspensionTravel + radius - hit_.distance;
  float speed = std::clamp((x - previous) / dt, -kMaxCompressionSpeed, kMaxCompressionSpeed);
  // At 0.20 m, 0.02 past the travel, the default spring gives 4680 N and the bump stop 5200 N
  // more.
  float spring = springRate * std::min(x, suspensionTravel) + kBumpStopFactor * springRate * std::max(x - suspensionTravel, 0.0f);
  // Only the part of the spring along the ground's normal carries the car.
  float alongNormal = std::max(Vector3::dot(rb->rotation() * Vector3::up(), hit_.normal), 0.0f);
  // Held at zero or above, since a fast rebound could otherwise make the damper pull the car down
  // to the ground.
  load_ = std::max(spring + damperRate * speed, 0.0f) * alongNormal;
  compression_ = std::min(x, suspensionTravel);
  placeHub();
}

void Wheel::placeHub() {
  physics::Rigidbody* rb = body_.get();
  core::Transform& hub = transform();
  Vector3 local = droop_ + Vector3::up() * compression_;
  // A direct child shares the body's space, so the local position fits as it is; a hub elsewhere
  // in the hierarchy is placed in world space.
  if (hub.parent() == &rb->transform()) {
    hub.setLocalPosition(local);
  } else {
    hub.setPosition(rb->position() + rb->rotation() * local);
  }
}

void Wheel::solve(float dt, float driveTorque, float addedInertia, float holdTorque) {
  physics::Rigidbody* rb = body_.get();
  if (!rb) return;
  TyreParams p = tyreParams();
  if (!onGround_ || load_ <= 0.0f) {
    tyre_.spinFree(p, driveTorque, addedInertia, holdTorque, dt);
  } else {
    TyreContact c;
    c.load = load_;
    c.point = hit_.point;
    // Laid into the ground's plane, so that tyre forces act along the surface on slopes too.
    c.forward = Vector3::projectOnPlane(heading(), hit_.normal).normalized();
    c.right = Vector3::cross(hit_.normal, c.forward);
    Vector3 v = rb->getPointVelocity(hit_.point);
    // Slip is measured against the ground's own motion, so a wheel on a moving body does not slide
    // merely because that body moves.
    if (hit_.rigidbody) v -= hit_.rigidbody->getPointVelocity(hit_.point);
    c.vLong = Vector3::dot(v, c.forward);
    c.vLat = Vector3::dot(v, c.right);
    c.driveTorque = driveTorque;
    c.addedInertia = addedInertia;
    // Rolling resistance acts as a light brake: 0.013 * 3000 N * 0.29 m is about 11 N m.
    c.holdTorque = holdTorque + rollingResistance * load_ * radius;
    applyForces(c, tyre_.step(p, c, dt));
  }
  // Wrapped to one turn so that the angle keeps its float precision on long drives.
  spin_ = std::fmod(spin_ + tyre_.angularVelocity() * dt * core::mathf::kRad2Deg, 360.0f);
  if (core::Transform* m = model.get()) m->setLocalRotation(core::Quaternion::euler(spin_, steerAngle_, 0.0f));
}

void Wheel::applyForces(const TyreContact& c, const TyreForces& f) {
  Vector3 force = hit_.normal * load_ + c.forward * f.longitudinal + c.right * f.lateral;
  body_->addForceAtPosition(force, c.point);
  // The ground gets the equal and opposite push, unless it is kinematic.
  if (physics::Rigidbody* ground = hit_.rigidbody; ground && !ground->isKinematic) ground->addForceAtPosition(-force, c.point);
}

}  // namespace engine::vehicle
