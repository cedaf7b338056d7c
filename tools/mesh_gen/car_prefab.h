#pragma once
// The prefab of a player car ("Prefabs/Cars/<Name>"): the body "Car" with the vehicle model,
// both input controllers, the car behaviour and its sound; the body mesh and collider, the four
// wheels, the alignment points the parking zones compare, the camera points, the lamps with
// their glow sprites, skid smoke at the rear wheels and the blob shadow.
#include <string>

#include <nlohmann/json.hpp>

#include "tools/mesh_gen/car_model.h"

namespace mesh_gen {

class CarPrefab {
 public:
  // Resource paths of the meshes the prefab shares with every car.
  static constexpr const char* kGlowMesh = "Meshes/Props/glow_quad";
  static constexpr const char* kShadowMesh = "Meshes/Props/shadow_blob";

  explicit CarPrefab(const CarModel& model);

  nlohmann::json build() const;

 private:
  nlohmann::json car() const;
  nlohmann::json body() const;
  nlohmann::json wheel(int index) const;
  nlohmann::json points() const;
  nlohmann::json lights() const;
  nlohmann::json lamp(const std::string& name, bool lit) const;
  nlohmann::json smoke(const std::string& name, int wheel) const;
  nlohmann::json shadow() const;
  nlohmann::json behavior() const;
  nlohmann::json sound() const;
  nlohmann::json audioSources() const;
  nlohmann::json gearProfiles(bool openRoad) const;

  const CarModel& model_;
  std::string lower_;  // the car's name in lower case, for its paint
};

}  // namespace mesh_gen
