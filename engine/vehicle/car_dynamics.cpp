/*
 * Drives a car's physics by connecting its controller, drivetrain, axles and rigid body. At the
 * start it finds those components, copies the setup into them and attaches the wheels. Each frame
 * the active controller is polled; each physics step its inputs are applied, the front wheels
 * steered, the drivetrain and wheels solved and air drag added. A car that stays still long enough
 * is put to sleep, and the inputs saved at that moment decide when it wakes.
 */
#include "engine/vehicle/car_dynamics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"

namespace engine::vehicle {
namespace {

using core::Vector3;

// Used for the static wheel loads in attachWheels.
constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.225f;
// standingStill also uses this number as the bound on the angular velocity's magnitude.
constexpr float kRestSpeed = 0.02f;  // m/s
constexpr float kRestTime = 1.0f;    // s

void applyWheel(Wheel& w, const VehicleSetup::Wheel& s) {
  w.radius = s.radius;
  w.width = s.width;
  w.mass = s.mass;
  w.suspensionTravel = s.suspensionTravel;
  w.springRate = s.springRate;
  w.damperRate = s.damperRate;
  w.grip = s.grip;
  w.longitudinalStiffness = s.longitudinalStiffness;
  w.lateralStiffness = s.lateralStiffness;
  w.rollingResistance = s.rollingResistance;
}

void applyAxle(Axle& a, const VehicleSetup::Axle& s) {
  a.powered = s.powered;
  a.maxSteeringAngle = s.maxSteerAngle;
  a.brakeFrictionTorque = s.brakeTorque;
  a.handbrakeFrictionTorque = s.handbrakeTorque;
}

void applyDrivetrain(Drivetrain& d, const VehicleSetup& s) {
  const auto& e = s.engine;
  const auto& t = s.transmission;
  d.minRPM = e.idleRpm;
  d.maxRPM = e.maxRpm;
  d.maxTorque = e.maxTorque;
  d.torqueCurve = e.torqueCurve;
  d.engineInertia = e.inertia;
  d.engineFrictionTorque = e.frictionTorque;
  d.gearRatios = t.gears;
  d.finalDriveRatio = t.finalDrive;
  d.efficiency = t.efficiency;
  d.automatic = t.automatic;
  d.autoReverse = t.autoReverse;
  d.shiftUpRPM = t.shiftUpRpm;
  d.shiftDownRPM = t.shiftDownRpm;
  d.shiftTime = t.shiftTime;
  d.clutchEngageRPM = t.clutchEngageRpm;
  // Comes last, so the start gear is set with the setup's own gear table already in place.
  d.setGear(t.startGear);
}

}  // namespace

void CarDynamics::registerType() {
  // The numbers are the values of ControllerSelection, so the two must be kept in step.
  core::registerEnum<ControllerSelection>("CarDynamics/Controller",
                                          {{"axis", 0}, {"mouse", 1}, {"mobile", 2}, {"external", 3}, {"auto", 4}});
  core::registerStruct<VehicleSetup::Steering>("CarDynamics/Steering")
      .field("steerSpeed", &VehicleSetup::Steering::steerSpeed)
      .field("returnSpeed", &VehicleSetup::Steering::returnSpeed)
      .field("speedFalloff", &VehicleSetup::Steering::speedFalloff)
      .field("highSpeed", &VehicleSetup::Steering::highSpeed)
      .field("highSpeedLock", &VehicleSetup::Steering::highSpeedLock);
  core::registerComponent<CarDynamics>("CarDynamics")
      .field("setup", &CarDynamics::setup)
      .field("controller", &CarDynamics::controller)
      .field("steering", &CarDynamics::steering)
      .field("dragCoefficient", &CarDynamics::dragCoefficient)
      .field("frontalArea", &CarDynamics::frontalArea);
}

// The order matters: the setup is copied into the components found here, and attachWheels needs
// the final mass and centre of mass for its loads. Without a setup the components keep their own
// values.
void CarDynamics::start() {
  body_ = gameObject().getComponent<physics::Rigidbody>();
  drivetrain_ = gameObject().getComponent<Drivetrain>();
  axles_ = gameObject().getComponent<Axles>();
  if (setup) applySetup();
  attachWheels();
}

// Needs a setup to be present. It overwrites the steering and drag fields of this component too,
// so values given to them directly last only without a setup. A missing body, drivetrain or axles
// component is passed over.
void CarDynamics::applySetup() {
  const VehicleSetup& s = *setup;
  steering = s.steering;
  dragCoefficient = s.body.dragCoefficient;
  frontalArea = s.body.frontalArea;
  if (physics::Rigidbody* rb = body_.get()) {
    rb->mass = s.body.mass;
    rb->setCenterOfMass(s.body.centerOfMass);
  }
  if (Drivetrain* d = drivetrain_.get()) applyDrivetrain(*d, s);
  if (Axles* a = axles_.get()) {
    applyAxle(a->frontAxle, s.axles.front);
    applyAxle(a->rearAxle, s.axles.rear);
    for (Wheel* w : a->allWheels()) applyWheel(*w, s.wheel);
  }
}

// Each wheel starts where its hub sits at rest, under its share of the car's weight.
void CarDynamics::attachWheels() {
  physics::Rigidbody* rb = body_.get();
  Axles* a = axles_.get();
  if (!rb || !a) return;
  std::vector<Wheel*> wheels = a->allWheels();
  if (wheels.empty()) return;
  // Measured in the body's own space, so the track and wheelbase do not depend on how the car is
  // placed or turned.
  auto localOf = [&](const Wheel* w) { return rb->transform().inverseTransformPoint(w->transform().position()); };
  Axle& f = a->frontAxle;
  Axle& r = a->rearAxle;
  if (f.leftWheel && f.rightWheel) frontTrack_ = std::fabs(localOf(f.rightWheel.get()).x - localOf(f.leftWheel.get()).x);
  if (f.leftWheel && r.leftWheel) wheelbase_ = std::fabs(localOf(f.leftWheel.get()).z - localOf(r.leftWheel.get()).z);
  // The axles share the weight by where the centre of mass lies between them.
  float frontShare = core::mathf::clamp((wheelbase_ * 0.5f + rb->centerOfMass().z) / std::max(wheelbase_, 0.1f), 0.2f, 0.8f);
  // The share above takes the body's origin as midway between the axles. With a wheelbase of 2.5
  // and a centre of mass at z = 0.25 the front gets (1.25 + 0.25) / 2.5 = 0.6. At 1200 kg the
  // weight is 11772 N, so each front wheel carries 3532 N and each rear one 2354 N.
  float weight = rb->mass * kGravity;
  for (const Axle* axle : {&f, &r}) {
    float share = axle == &f ? frontShare : 1.0f - frontShare;
    for (Wheel* w : {axle->leftWheel.get(), axle->rightWheel.get()}) {
      if (w) w->attach(*rb, weight * share * 0.5f);
    }
  }
}

CarController* CarDynamics::activeController() const {
  CarController* kept = active_.get();
  // Having found no controller also counts as a valid answer, so the search is not repeated until
  // update clears activeFound_. A kept controller must still be enabled and serve the current
  // selection.
  bool valid = !kept || (kept->isActiveAndEnabled() && kept->servesSelection(controller));
  if (activeFound_ && activeFor_ == controller && valid) return kept;
  active_ = nullptr;
  activeFor_ = controller;
  // If several controllers qualify, the first in the object's component order wins.
  for (CarController* c : gameObject().getComponents<CarController>()) {
    if (c->isActiveAndEnabled() && c->servesSelection(controller)) {
      active_ = c;
      break;
    }
  }
  activeFound_ = true;
  return active_.get();
}

void CarDynamics::update() {
  // Forces a new search every frame, so a controller that was added or enabled since is noticed
  // even while the kept one is still valid.
  activeFound_ = false;
  if (CarController* c = activeController()) c->pollInput();
}

// Ackermann: both front wheels turn about one point on the rear axle's line; the inner wheel by
// the full angle. The lock shrinks at speed.
void CarDynamics::steer(float value, float speed) {
  Axles* a = axles_.get();
  if (!a) return;
  Axle& f = a->frontAxle;
  // With highSpeed 40 and highSpeedLock 0.4, a speed of 20 leaves 0.7 of the lock. The lower bound
  // avoids dividing by zero.
  float reduce = core::mathf::lerp(1.0f, steering.highSpeedLock, speed / std::max(steering.highSpeed, 0.1f));
  float inner = std::fabs(value) * f.maxSteeringAngle * reduce * core::mathf::kDeg2Rad;
  float outer = 0.0f;
  // Straight ahead the turning point is infinitely far away and the tangent goes to zero, so outer
  // stays 0.
  if (inner > 1e-4f) {
    // The distance from the turning point to the car's middle line; the outer wheel is half a
    // track further out. With wheelbase 2.5, track 1.5 and inner 30 degrees it is 4.33 + 0.75 =
    // 5.08, and outer is atan(2.5 / 5.83), about 23.2 degrees.
    float centre = wheelbase_ / std::tan(inner) + frontTrack_ * 0.5f;
    outer = std::atan(wheelbase_ / (centre + frontTrack_ * 0.5f));
  }
  float side = value >= 0.0f ? 1.0f : -1.0f;
  Wheel* right = f.rightWheel.get();
  Wheel* left = f.leftWheel.get();
  float innerDeg = side * inner * core::mathf::kRad2Deg;
  float outerDeg = side * outer * core::mathf::kRad2Deg;
  // A positive value turns right, which makes the right wheel the inner one.
  if (right) right->setSteerAngle(value >= 0.0f ? innerDeg : outerDeg);
  if (left) left->setSteerAngle(value >= 0.0f ? outerDeg : innerDeg);
}

// Reads axles_ without a check, as does drivenWheelSpeed; fixedUpdate returns early when it is
// missing.
int CarDynamics::drivenWheelCount() const {
  int n = 0;
  for (const Axle* a : {&axles_->frontAxle, &axles_->rearAxle}) {
    if (a->powered) n += (a->leftWheel ? 1 : 0) + (a->rightWheel ? 1 : 0);
  }
  return n;
}

// The plain mean over the powered wheels, so one spinning wheel raises it: 10 and 30 give 20.
// Without any driven wheel it is 0.
float CarDynamics::drivenWheelSpeed() const {
  float sum = 0.0f;
  int n = 0;
  for (const Axle* a : {&axles_->frontAxle, &axles_->rearAxle}) {
    if (!a->powered) continue;
    for (const Wheel* w : {a->leftWheel.get(), a->rightWheel.get()}) {
      if (!w) continue;
      sum += w->angularVelocity();
      ++n;
    }
  }
  return n > 0 ? sum / static_cast<float>(n) : 0.0f;
}

// Without a controller the inputs are the defaults of Resting.
CarDynamics::Resting CarDynamics::restingOf(const CarController* c) {
  return c ? Resting{c->throttle(), c->steering(), c->brake(), c->handbrake()} : Resting{};
}

// A sleeping car wakes when the driver gives throttle, turns the wheel, lets go of a brake or
// changes gear.
bool CarDynamics::keepsResting(const Resting& now) const {
  // Compared with the inputs saved when the car fell asleep, not with the previous step, so slow
  // steering adds up until it wakes the car. Pressing a brake harder does not wake it.
  return !drivetrain_->changingGear() && now.throttle <= 0.0f && std::fabs(now.steering - resting_.steering) <= 1e-3f && now.brake >= resting_.brake &&
         now.handbrake >= resting_.handbrake;
}

bool CarDynamics::standingStill(const Resting& now) const {
  // Here steering is compared with the previous step: the wheel may be held turned, as long as it
  // has stopped moving.
  bool calm = now.throttle <= 0.0f && std::fabs(now.steering - lastInputs_.steering) <= 1e-4f && drivetrain_->idling();
  // the whole velocity, not the forward speed alone: a car dropping straight down is not at rest
  return calm && drivetrain_->speed() < kRestSpeed && body_->velocity().magnitude() < kRestSpeed &&
         body_->angularVelocity().magnitude() < kRestSpeed;
}

void CarDynamics::fixedUpdate() {
  physics::Rigidbody* rb = body_.get();
  Drivetrain* d = drivetrain_.get();
  // Everything called below relies on this check and uses the body, drivetrain and axles without
  // testing them again.
  if (!rb || !d || !axles_ || !rb->inWorld()) return;
  float dt = core::Time::deltaTime();
  CarController* c = activeController();
  // Runs even while the car sleeps, because the applied inputs are what keepsResting looks at.
  if (c) c->applyInputs(dt, steering);
  Resting now = restingOf(c);
  if (rb->isSleeping()) {
    // A sleeping car skips steering, wheels and drag altogether.
    if (keepsResting(now)) return;
    rb->wakeUp();
    stillTime_ = 0.0f;
  }
  // The velocity along the car's nose. It is set before steering and the rest test, as both read
  // the speed back from the drivetrain.
  d->setVelo(Vector3::dot(rb->velocity(), rb->rotation() * Vector3::forward()));
  steer(now.steering, d->speed());
  runWheels(dt, c);
  applyDrag();
  // a kinematic body is held, not resting: its time does not count once it is let go
  stillTime_ = !rb->isKinematic && standingStill(now) ? stillTime_ + dt : 0.0f;
  // Saved after standingStill has compared against the previous step's values.
  lastInputs_ = now;
  if (stillTime_ >= kRestTime) {
    // The stillness must last kRestTime without a break, since one moving step resets the timer.
    // These inputs become the reference for waking.
    resting_ = now;
    rb->sleep();
  }
}

void CarDynamics::runWheels(float dt, const CarController* c) {
  Drivetrain& d = *drivetrain_;
  std::vector<Wheel*> wheels = axles_->allWheels();
  std::vector<physics::RaycastQuery> rays;
  rays.reserve(wheels.size());
  // Rays, hits and wheels share one index, so their order must stay the same. Casting them
  // together takes a single world query, and every wheel is probed before the first is solved.
  for (Wheel* w : wheels) rays.push_back(w->suspensionRay());
  std::vector<std::optional<physics::RaycastHit>> hits(wheels.size());
  physics::PhysicsWorld::current().raycast(rays, hits);
  for (size_t i = 0; i < wheels.size(); ++i) wheels[i]->probe(dt, hits[i]);
  float throttle = c ? c->throttle() : 0.0f;
  float brake = c ? c->brake() : 0.0f;
  float handbrake = c ? c->handbrake() : 0.0f;
  // Uses the wheel speeds from before this step's solve; afterWheels below gets the mean again
  // once the wheels have changed.
  Drivetrain::Output drive = d.drive(throttle, c ? c->clutch() : 0.0f, drivenWheelSpeed(), drivenWheelCount());
  for (const Axle* a : {&axles_->frontAxle, &axles_->rearAxle}) {
    // Both brakes add up: half brake at 1500 and full handbrake at 2000 give 750 + 2000 = 2750.
    // Without a controller it is 0 and the car rolls freely.
    float hold = brake * a->brakeFrictionTorque + handbrake * a->handbrakeFrictionTorque;
    for (Wheel* w : {a->leftWheel.get(), a->rightWheel.get()}) {
      if (!w) continue;
      if (a->powered) {
        w->solve(dt, drive.torquePerWheel, drive.inertiaPerWheel, hold);
      } else {
        // An undriven wheel gets no drive torque or drivetrain inertia, but still brakes.
        w->solve(dt, 0.0f, 0.0f, hold);
      }
    }
  }
  d.afterWheels(drivenWheelSpeed(), dt);
}

void CarDynamics::applyDrag() {
  physics::Rigidbody& rb = *body_;
  Vector3 v = rb.velocity();
  float speed = v.magnitude();
  if (speed < 0.1f) return;
  // Multiplying the velocity by its own length makes the force grow with the square of speed and
  // point against the motion. With coefficient 0.3, area 2.2 and 30 m/s it is about 364 N.
  rb.addForce(v * (-0.5f * kAirDensity * dragCoefficient * frontalArea * speed));
}

}  // namespace engine::vehicle
