#pragma once
// The measurements of the player car that the tracks are laid out for: body size, axles, the
// two alignment points the parking zones compare ("point_frontal", "point_rear") and the body
// object ("Car") whose distance the drive-through zones measure. All in the car root's space
// (x right, y up from the ground, z forward from the middle of the wheelbase).
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/vector3.h"

namespace scene_gen {

using engine::core::Vector3;

struct CarGeometry {
  float length = 3.9f, width = 1.75f, height = 1.48f;
  float wheelbase = 2.5f, frontOverhang = 0.75f;
  float maxSteerAngle = 40.0f;
  Vector3 frontPoint{0.0f, 0.5f, 2.0f};
  Vector3 rearPoint{0.0f, 0.5f, -1.9f};
  Vector3 body;  // the "Car" object

  float rearAxle() const { return -wheelbase * 0.5f; }
  float frontBumper() const { return wheelbase * 0.5f + frontOverhang; }
  float rearBumper() const { return frontBumper() - length; }
  // The tightest circle the rear axle's middle can follow at full lock.
  float minTurnRadius() const;

  // Reads the vehicle file (body, wheelbase, front axle) and the car prefab (the two points and
  // the body object, found anywhere below the prefab's root). Throws std::runtime_error when a
  // file or a point is missing.
  static CarGeometry read(const std::filesystem::path& vehicleFile, const std::filesystem::path& prefabFile);
  static CarGeometry fromJson(const nlohmann::json& vehicle, const nlohmann::json& prefab);
  // The vehicle file alone: the points in the middle of the bumpers at ground height, the body
  // at the root.
  static CarGeometry fromVehicle(const nlohmann::json& vehicle);
  static CarGeometry readVehicle(const std::filesystem::path& vehicleFile);
};

}  // namespace scene_gen
