#pragma once
// The tuning of one car, as content gives it (content/Vehicles/<Name>.json): its body and
// dimensions, axles, wheels, engine, gearbox and steering. Car prefabs name it
// ("Vehicles/Common"); CarDynamics applies it when it starts, and buildVehicle makes a car's
// objects from it. Lengths in metres, masses in kg, torques in N m, angles in degrees.
#include <string>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/asset.h"
#include "engine/core/vector3.h"

namespace engine::vehicle {

class VehicleSetup : public core::Asset {
 public:
  static constexpr const char* kAssetKind = "VehicleSetup";

  struct Body {
    float mass = 1150.0f;
    float length = 3.9f;
    float width = 1.75f;
    float height = 1.48f;
    float groundClearance = 0.16f;
    float frontOverhang = 0.75f;  // front axle to front bumper
    // In the car's space: x right, y up from the ground, z forward from mid-wheelbase.
    core::Vector3 centerOfMass{0.0f, 0.5f, 0.1f};
    float dragCoefficient = 0.32f;
    float frontalArea = 2.1f;
  };
  struct Axle {
    float track = 1.5f;
    bool powered = false;
    float maxSteerAngle = 0.0f;  // the inner wheel's at full lock
    float brakeTorque = 1500.0f;
    float handbrakeTorque = 0.0f;
  };
  struct Wheel {
    float radius = 0.29f;
    float width = 0.185f;
    float mass = 16.0f;
    float suspensionTravel = 0.18f;
    float springRate = 26000.0f;
    float damperRate = 2300.0f;
    float grip = 1.0f;                   // friction coefficient
    float longitudinalStiffness = 16.0f;  // force per unit slip ratio, per newton of load
    float lateralStiffness = 14.0f;       // force per radian of slip angle, per newton of load
    float rollingResistance = 0.013f;
  };
  struct Engine {
    float idleRpm = 850.0f;
    float maxRpm = 6400.0f;
    float maxTorque = 130.0f;
    // Torque as a fraction of maxTorque over engine speed (rpm).
    core::AnimationCurve torqueCurve = core::AnimationCurve::constant(0.0f, 6400.0f, 1.0f);
    float inertia = 0.15f;
    float frictionTorque = 30.0f;  // engine braking at maxRpm with the throttle closed
  };
  struct Transmission {
    // Index 0 reverse (negative), 1 neutral (0), 2 first gear and up.
    std::vector<float> gears{-3.3f, 0.0f, 3.45f, 1.95f, 1.32f, 1.0f, 0.8f};
    float finalDrive = 4.1f;
    float efficiency = 0.9f;
    bool automatic = true;
    bool autoReverse = false;
    float shiftUpRpm = 5600.0f;
    float shiftDownRpm = 2200.0f;
    float shiftTime = 0.25f;
    float clutchEngageRpm = 1800.0f;  // engine speed the clutch slips at when pulling away flat out
    int startGear = 1;
  };
  struct Steering {
    float steerSpeed = 2.5f;    // steering units per second towards the input
    float returnSpeed = 3.0f;   // back towards the centre
    float speedFalloff = 20.0f;  // m/s at which both rates have halved
    float highSpeed = 30.0f;     // m/s from which the lock is reduced to highSpeedLock of itself
    float highSpeedLock = 0.35f;
  };

  std::string carClass = "small hatchback";
  Body body;
  float wheelbase = 2.5f;
  struct Axles {
    Axle front{1.5f, true, 39.0f, 1600.0f, 0.0f};
    Axle rear{1.48f, false, 0.0f, 900.0f, 1800.0f};
  };
  Axles axles;
  Wheel wheel;
  Engine engine;
  Transmission transmission;
  Steering steering;

  float rearOverhang() const { return body.length - wheelbase - body.frontOverhang; }
};

}  // namespace engine::vehicle
