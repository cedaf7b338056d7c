#pragma once
// The prefab of a parked car ("Prefabs/Parked/<Shape>"): the body and wheel meshes in one
// picture and a static box collider; it never moves, so it has no rigid body.
#include <string>

#include <nlohmann/json.hpp>

#include "tools/mesh_gen/car_model.h"

namespace mesh_gen {

class ParkedCarPrefab {
 public:
  // `name` is the prefab's ("Hatchback"); `material` the resource path of its picture's material.
  ParkedCarPrefab(const CarModel& model, std::string name, std::string material);

  nlohmann::json build() const;

 private:
  const CarModel& model_;
  std::string name_;
  std::string material_;
};

}  // namespace mesh_gen
