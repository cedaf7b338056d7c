/*
 * Gathers a car's measurements from its vehicle JSON and, when a prefab is given, the places of
 * its front and rear points and body. Without a prefab the points fall back to the bumpers on the
 * car's centre line and the body to the origin. The file-reading functions add the file names to
 * JSON errors.
 */
#include "tools/scene_gen/car_geometry.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tools/scene_gen/json_file.h"

namespace scene_gen {
namespace {

using nlohmann::json;

// An object without a position counts as sitting at its parent's origin.
Vector3 positionOf(const json& object) {
  if (!object.contains("transform") || !object["transform"].contains("position")) return {};
  const json& p = object["transform"]["position"];
  return {p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()};
}

// Rotations of the objects on the way are not followed: the car's objects are not turned.
std::optional<Vector3> findBelow(const json& object, const std::string& name, Vector3 parent) {
  // Searches depth first and adds up offsets on the way, so the first match in document order
  // wins. The starting object's own name and position are not considered.
  for (const json& child : object.value("children", json::array())) {
    Vector3 at = parent + positionOf(child);
    if (child.value("name", "") == name) return at;
    if (auto found = findBelow(child, name, at)) return found;
  }
  return std::nullopt;
}

}  // namespace

float CarGeometry::minTurnRadius() const {
  // Radius at the middle of the rear axle: a 2.7 m wheelbase at 35 degrees gives about 3.86 m.
  return wheelbase / std::tan(maxSteerAngle * 3.14159265f / 180.0f);
}

CarGeometry CarGeometry::fromVehicle(const json& vehicle) {
  CarGeometry g;
  const json& body = vehicle.at("body");
  g.length = body.at("length").get<float>();
  g.width = body.at("width").get<float>();
  g.height = body.value("height", g.height);
  g.frontOverhang = body.at("frontOverhang").get<float>();
  g.wheelbase = vehicle.at("wheelbase").get<float>();
  g.maxSteerAngle = vehicle.at("axles").at("front").at("maxSteerAngle").get<float>();
  g.frontPoint = {0.0f, 0.0f, g.frontBumper()};
  g.rearPoint = {0.0f, 0.0f, g.rearBumper()};
  g.body = {};
  return g;
}

CarGeometry CarGeometry::readVehicle(const std::filesystem::path& vehicleFile) {
  try {
    return fromVehicle(readJson(vehicleFile));
  } catch (const json::exception& e) {
    throw std::runtime_error(vehicleFile.string() + ": " + e.what());
  }
}

CarGeometry CarGeometry::fromJson(const json& vehicle, const json& prefab) {
  CarGeometry g = fromVehicle(vehicle);
  auto front = findBelow(prefab, "point_frontal", {});
  auto rear = findBelow(prefab, "point_rear", {});
  // Both points are required, while a missing "Car" object just leaves the body at zero.
  if (!front || !rear) throw std::runtime_error("the car prefab has no \"point_frontal\" and \"point_rear\"");
  g.frontPoint = *front;
  g.rearPoint = *rear;
  g.body = findBelow(prefab, "Car", {}).value_or(Vector3{});
  return g;
}

CarGeometry CarGeometry::read(const std::filesystem::path& vehicleFile, const std::filesystem::path& prefabFile) {
  try {
    return fromJson(readJson(vehicleFile), readJson(prefabFile));
  } catch (const json::exception& e) {
    throw std::runtime_error(vehicleFile.string() + ", " + prefabFile.string() + ": " + e.what());
  }
}

}  // namespace scene_gen
