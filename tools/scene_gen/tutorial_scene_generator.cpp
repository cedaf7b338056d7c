/*
 * Assembles one scene file out of JSON sources and a building whose meshes another scene already
 * has on disk. The sources name the scene, the mesh owner, the building and the interface. The
 * building goes through light, mesher and writer, and its objects are appended to the interface's
 * own. Failures end up as a log line and a return of 1.
 */
#include "tools/scene_gen/tutorial_scene_generator.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tools/scene_gen/building.h"
#include "tools/scene_gen/building_mesher.h"
#include "tools/scene_gen/car_geometry.h"
#include "tools/scene_gen/json_file.h"
#include "tools/scene_gen/light_bake.h"
#include "tools/scene_gen/scene_writer.h"

namespace scene_gen {

int TutorialSceneGenerator::run(std::ostream& log) const {
  try {
    const std::filesystem::path& c = options_.content;
    nlohmann::json source = readJson(c / options_.source);
    std::string scene = source.at("scene").get<std::string>();
    // The mission scene whose car park this is: its meshes are the same, chunk for chunk.
    std::string meshesOf = source.at("meshesOf").get<std::string>();
    // The scene relies on this folder, so a missing one stops the run before anything is created.
    if (!std::filesystem::exists(options_.out / "Meshes" / meshesOf)) {
      throw std::runtime_error("the meshes of " + meshesOf + " are not generated yet");
    }
    Building building = Building::fromJson(readJson(c / source.at("building").get<std::string>()));
    LightBake light(building);
    BuildingMesher mesher(building, light);
    SceneWriter writer(building, CarGeometry{}, meshesOf);
    // The tutorial is played by day: the camera's sky-blue background stands in the openings.
    writer.addBuilding(mesher.chunks(), mesher.colliders());

    nlohmann::json objects = readJson(c / source.at("interface").get<std::string>()).at("objects");
    // Interface objects keep their place at the front of the array; the building's follow.
    for (const nlohmann::json& o : writer.buildingObjects()) objects.push_back(o);
    std::filesystem::create_directories(options_.out / "Scenes");
    std::ofstream out(options_.out / "Scenes" / (scene + ".json"));
    out << nlohmann::json{{"objects", objects}}.dump() << "\n";
    // A failed open shows up here too, because writing to an unopened stream leaves it in a failed
    // state.
    if (!out) throw std::runtime_error("cannot write the scene " + scene);
    log << scene << ": the car park of " << meshesOf << " with the tutorial's objects\n";
    return 0;
  } catch (const std::exception& e) {
    log << "scene_gen: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace scene_gen
