/*
 * Runs the whole generation in one pass: player cars, then the parked and other NPC cars, then the
 * traffic kinds, then the props. Each car is turned into a model, whose meshes and prefab are
 * written under the output folder at resource paths with an extension added. The helpers report
 * failure by throwing, and run() turns that into a log line and an exit code.
 */
#include "tools/mesh_gen/mesh_generator.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/platform/files.h"
#include "engine/render/mesh_file.h"
#include "engine/vehicle/vehicle_setup_loader.h"
#include "tools/mesh_gen/car_catalog.h"
#include "tools/mesh_gen/car_model.h"
#include "tools/mesh_gen/car_prefab.h"
#include "tools/mesh_gen/parked_car_prefab.h"
#include "tools/mesh_gen/prop_meshes.h"
#include "tools/mesh_gen/prop_prefabs.h"
#include "tools/mesh_gen/traffic_car_prefab.h"

namespace mesh_gen {

MeshGenerator::MeshGenerator(Options options) : options_(std::move(options)) {}

// Throws when the file cannot be opened or parsed, which ends the whole run. The parsed setup is
// returned by value, so the caller owns its copy.
engine::vehicle::VehicleSetup MeshGenerator::setupOf(const std::string& name) const {
  std::filesystem::path file = options_.content / "Vehicles" / (name + ".json");
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  auto setup = engine::vehicle::VehicleSetupLoader::parse(text.str(), "Vehicles/" + name + ".json");
  if (!setup) throw std::runtime_error(setup.error());
  return *setup.value();
}

// Returns 0 on success and 1 after the first failure. Files written before a failure stay on disk,
// so the output may then be a mix of new and old.
int MeshGenerator::run(std::ostream& log) {
  try {
    // Handed to the catalogue so that it can ask for a tuning by name without knowing the content
    // folder.
    auto setups = [this](const std::string& name) { return setupOf(name); };
    for (const CarDesign& design : CarCatalog::playerCars(setups)) writeCar(CarModel(design));
    for (const CarDesign& design : CarCatalog::npcCars(setups)) {
      CarModel model(design);
      // Two designs get a prefab as well as meshes, chosen by exact name; renaming one in the
      // catalogue would silently leave it with meshes alone.
      if (design.name == "parked_hatchback") {
        writeParked(model, "Hatchback", "Materials/Cars/parked_a");
      } else if (design.name == "parked_saloon") {
        writeParked(model, "Saloon", "Materials/Cars/parked_b");
      } else {
        writeNpcMeshes(model);
      }
    }
    for (const CarCatalog::TrafficKind& kind : CarCatalog::trafficKinds()) {
      CarModel model(CarCatalog::design(kind.design, setups));
      // Kinds that share a design write the same mesh paths again, and files_ counts each write.
      writeNpcMeshes(model);
      std::string material = "Materials/Traffic/body_" + kind.prefab;
      writeJson("Prefabs/Traffic/" + kind.prefab,
                TrafficCarPrefab(model, kind.prefab, kind.tuning, material, kind.police).build());
    }
    writeProps();
  } catch (const std::exception& e) {
    log << "mesh_gen: " << e.what() << "\n";
    return 1;
  }
  log << "mesh_gen: wrote " << files_ << " files to " << options_.out.string() << "\n";
  return 0;
}

void MeshGenerator::writeCar(const CarModel& model) {
  writeMesh(model.meshPath("body"), *model.body());
  writeMesh(model.meshPath("wheel"), *model.wheel());
  // Empty for a design without the Player skin, so the loop then writes nothing.
  for (const CarModel::NamedMesh& lamp : model.litLamps()) writeMesh(model.meshPath(lamp.name), *lamp.mesh);
  writeJson("Prefabs/Cars/" + model.design().name, CarPrefab(model).build());
}

void MeshGenerator::writeNpcMeshes(const CarModel& model) {
  writeMesh(model.meshPath("body"), *model.body());
  writeMesh(model.meshPath("wheel"), *model.wheel());
  // The far meshes are null for a Player skin and are dereferenced here unchecked, so the model
  // must have the Npc skin.
  writeMesh(model.meshPath("body_far"), *model.bodyFar());
  writeMesh(model.meshPath("wheel_far"), *model.wheelFar());
}

void MeshGenerator::writeParked(const CarModel& model, const std::string& prefab, const std::string& material) {
  writeNpcMeshes(model);
  writeJson("Prefabs/Parked/" + prefab, ParkedCarPrefab(model, prefab, material).build());
}

void MeshGenerator::writeProps() {
  // The paths come from the constants the prefabs themselves use, so mesh and reference cannot
  // drift apart.
  writeMesh(CarPrefab::kGlowMesh, *PropMeshes::glowQuad());
  writeMesh(CarPrefab::kShadowMesh, *PropMeshes::shadowBlob());
  writeMesh("Meshes/Props/cone", *PropMeshes::cone());
  writeMesh("Meshes/Props/cone_collider", *PropMeshes::coneCollider());
  writeMesh(PropPrefabs::kCardMesh, *PropMeshes::secretCard());
  writeJson(PropPrefabs::kCone, PropPrefabs::cone());
  writeJson(PropPrefabs::kSecretCard, PropPrefabs::secretCard());
  writeMesh(PropPrefabs::kLampHeadMesh, *PropMeshes::lampHead());
  writeJson(PropPrefabs::kChannelLamp, PropPrefabs::channelLamp());
}

void MeshGenerator::writeMesh(const std::string& resource, const engine::core::Mesh& mesh) {
  std::filesystem::path file = options_.out / (resource + ".mesh");
  if (auto written = engine::render::MeshFile::writeFile(file, mesh); !written) {
    throw std::runtime_error(file.string() + ": " + written.error());
  }
  // Reached only after a successful write, so failed files are not counted.
  ++files_;
}

void MeshGenerator::writeJson(const std::string& resource, const nlohmann::json& doc) {
  std::filesystem::path file = options_.out / (resource + ".json");
  // The folder must exist before the file can be written into it.
  auto folder = engine::platform::ensureFolder(file.parent_path());
  if (!folder) throw std::runtime_error(file.string() + ": " + folder.error());
  std::string text = doc.dump(1) + "\n";
  auto written = engine::platform::writeFileAtomic(file, text);
  if (!written) throw std::runtime_error(file.string() + ": " + written.error());
  ++files_;
}

}  // namespace mesh_gen
