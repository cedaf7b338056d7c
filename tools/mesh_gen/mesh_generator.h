#pragma once
// Writes every car's meshes and prefabs into the generated content: the six player cars
// ("Prefabs/Cars/<Name>"), the traffic car's meshes, the two parked cars
// ("Prefabs/Parked/Hatchback", "Prefabs/Parked/Saloon") and the small shared meshes (glow
// sprite, shadow blob, cone).
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/mesh.h"
#include "engine/vehicle/vehicle_setup.h"

namespace mesh_gen {

class CarModel;

class MeshGenerator {
 public:
  struct Options {
    std::filesystem::path content;  // the sources' content folder (its Vehicles/ tunings)
    std::filesystem::path out;      // the generated content folder
  };

  explicit MeshGenerator(Options options);

  // 0 on success; 1 with the reason on `log` when a tuning cannot be read or a file written.
  int run(std::ostream& log);

  // The tuning "Vehicles/<name>" from the content folder; throws std::runtime_error.
  engine::vehicle::VehicleSetup setupOf(const std::string& name) const;

 private:
  void writeCar(const CarModel& model);
  // A parked or traffic car's meshes, with their far versions.
  void writeNpcMeshes(const CarModel& model);
  void writeParked(const CarModel& model, const std::string& prefab, const std::string& material);
  void writeProps();
  void writeMesh(const std::string& resource, const engine::core::Mesh& mesh);
  void writeJson(const std::string& resource, const nlohmann::json& doc);

  Options options_;
  int files_ = 0;
};

}  // namespace mesh_gen
