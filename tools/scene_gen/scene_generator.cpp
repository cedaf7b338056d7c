/*
 * Drives one generation run from source files to finished scene. After loading the building, car
 * and interface, it checks the placement of each track, plans its route, checks the route and
 * hands both to the scene writer. Problems found by these checks are counted across the tracks,
 * and the light bake, meshes and scene file follow only when the count is zero. Exceptions end the
 * run at once and are turned into a log line and exit code 1.
 */
#include "tools/scene_gen/scene_generator.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/mesh_file.h"
#include "game/data/io.h"
#include "tools/scene_gen/building.h"
#include "tools/scene_gen/building_mesher.h"
#include "tools/scene_gen/car_geometry.h"
#include "tools/scene_gen/district_generator.h"
#include "tools/scene_gen/json_file.h"
#include "tools/scene_gen/light_bake.h"
#include "tools/scene_gen/lightmap_baker.h"
#include "tools/scene_gen/placement_check.h"
#include "tools/scene_gen/report_base.h"
#include "tools/scene_gen/route_planner.h"
#include "tools/scene_gen/scene_writer.h"
#include "tools/scene_gen/swept_path_check.h"
#include "tools/scene_gen/track.h"
#include "tools/scene_gen/traffic_chain.h"
#include "tools/scene_gen/sky_backdrop.h"
#include "tools/scene_gen/zone_meshes.h"

namespace scene_gen {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Turns the error result of the mesh writer into an exception naming the file, so that run()
// handles it like its other failures.
void writeMesh(const fs::path& file, const engine::core::Mesh& mesh) {
  if (auto written = engine::render::MeshFile::writeFile(file, mesh); !written) {
    throw std::runtime_error(file.string() + ": " + written.error());
  }
}

std::string reportLine(const Track& t, const RouteReport& r, float gold) {
  char text[256];
  // snprintf cuts the line at 255 characters, so a long track or obstacle name shortens the report
  // instead of overrunning the buffer.
  std::snprintf(text, sizeof text, "%-4s estimated %5.1f s of %5.0f s gold, clearance %.2f m (%s), gate miss %.2f m",
                t.name.c_str(), r.estimatedTime, gold, r.clearance, r.closest.c_str(), r.gateMiss);
  return text;
}

}  // namespace

// Parked cars stand only where their prefabs exist when the scene is generated; a track's other
// parked cars are left out (and so out of its clearance checks).
void SceneGenerator::keepPlaceableParkedCars(Track& track, std::ostream& log) const {
  std::vector<ParkedCar> kept;
  for (const ParkedCar& p : track.parked) {
    bool found = false;
    // Either root will do, so a prefab generated into the output folder by an earlier run counts
    // as well.
    for (const fs::path& root : {options_.content, options_.out}) found = found || fs::exists(root / (p.prefab + ".json"));
    if (found) {
      kept.push_back(p);
    } else {
      log << "scene_gen: " << track.name << ": no prefab " << p.prefab << " yet; bay " << p.bay << " stays empty\n";
    }
  }
  // The track itself is changed, so the route check and the written scene see the same reduced
  // list.
  track.parked = std::move(kept);
}

// The car prefab may come with the sources or be generated; without it the points stand at the
// bumpers, where the car's layout puts them.
CarGeometry SceneGenerator::readCar(const json& source, std::ostream& log) const {
  fs::path vehicle = options_.content / (source.at("vehicle").get<std::string>() + ".json");
  std::string prefab = source.at("carPrefab").get<std::string>() + ".json";
  // The content folder comes first, so a prefab from the sources wins over a generated one of the
  // same name.
  for (const fs::path& root : {options_.content, options_.out}) {
    if (fs::exists(root / prefab)) return CarGeometry::read(vehicle, root / prefab);
  }
  log << "scene_gen: no car prefab " << prefab << " yet; the parking points stand at the bumpers\n";
  return CarGeometry::readVehicle(vehicle);
}

int SceneGenerator::run(std::ostream& log) const {
  try {
    const fs::path& c = options_.content;
    json source = readJson(c / options_.tracks);
    // A source with a "district" key goes to its own generator, whose result becomes the exit
    // code; nothing below runs for it.
    if (source.contains("district")) return DistrictGenerator(options_, source).run(log);
    std::string scene = source.at("scene").get<std::string>();
    Building building = Building::fromJson(readJson(c / source.at("building").get<std::string>()));
    CarGeometry car = readCar(source, log);
    json interface = readJson(c / source.at("interface").get<std::string>()).at("objects");
    // Changes the interface objects in place, so it must come before writer.scene() copies them.
    placeReportBase(interface, usageReportBase(c));
    int carIndex = source.value("car", 0), theme = source.value("theme", 0);
    const auto& catalogue = game::data::IO::Car.at(static_cast<size_t>(carIndex)).Theme.at(static_cast<size_t>(theme));

    LightBake light(building);
    BuildingMesher mesher(building, light);
    std::vector<Chunk> chunks = mesher.chunks();
    SceneWriter writer(building, car, scene);
    writer.addBuilding(chunks, mesher.colliders());
    writer.addObject(writer.skyObject());

    RoutePlanner planner(building, car);
    SweptPathCheck checker(building, car);
    PlacementCheck placement(building, car);
    int failures = 0;
    const json& tracks = source.at("tracks");
    // Track i is measured against mission i, so differing counts would compare tracks with the
    // wrong gold times.
    if (tracks.size() != catalogue.Mission.size()) {
      throw std::runtime_error(options_.tracks + ": " + std::to_string(tracks.size()) + " tracks for " +
                               std::to_string(catalogue.Mission.size()) + " missions");
    }
    for (size_t i = 0; i < tracks.size(); ++i) {
      Track track = Track::fromJson(tracks[i], building, car);
      // Something standing where it cannot be makes the route meaningless: it is not planned.
      std::vector<std::string> misplaced = placement.check(track);
      // Traffic is checked against the full list of parked cars, before those without a prefab are
      // dropped.
      for (const std::string& p : TrafficChain::check(track.traffic, building, track.parked)) misplaced.push_back(p);
      if (!misplaced.empty()) {
        for (const std::string& p : misplaced) log << "  " << track.name << ": " << p << "\n";
        // Going on to the next track lets one run report the misplaced objects of several tracks.
        // An exception from planner.plan() instead leaves the loop and ends the run.
        ++failures;
        continue;
      }
      keepPlaceableParkedCars(track, log);
      RoutePlan plan = planner.plan(track);
      RouteReport report = checker.check(track, plan);
      // The reference drive must earn the upper ranks the catalogue promises for this mission.
      if (report.estimatedTime > catalogue.Mission[i].TimeGold) {
        report.problems.push_back("the reference route takes longer than the mission's gold time");
      }
      log << reportLine(track, report, catalogue.Mission[i].TimeGold) << "\n";
      for (const std::string& p : report.problems) log << "  " << track.name << ": " << p << "\n";
      failures += report.problems.empty() ? 0 : 1;
      // A track with problems is added too, which has no effect on the output because the run
      // returns before the scene is written.
      writer.addTrack(track, plan);
    }
    if (failures) {
      log << "scene_gen: " << failures << " track(s) failed their checks\n";
      return 1;
    }

    LightmapBaker::Atlas lightmap = LightmapBaker(building, light).bake(chunks);
    fs::path meshes = options_.out / "Meshes" / scene;
    fs::create_directories(meshes);
    // The file name comes from the same chunkName() that addBuilding() uses for its mesh
    // references, so the two must stay in step.
    for (const Chunk& ch : chunks) writeMesh(meshes / (SceneWriter::chunkName(ch) + ".mesh"), *ch.mesh);
    // The box is 0.8 m wider and longer than the car: a car of 1.8 by 4.5 m gets one of 2.6 by 5.3
    // m.
    writeMesh(meshes / "zone_box.mesh", *ZoneMeshes::box({car.width + 0.8f, car.length + 0.8f}));
    writeMesh(meshes / "zone_gate.mesh", *ZoneMeshes::gate({3.6f, 2.4f}));
    writeMesh(meshes / "marker.mesh", *ZoneMeshes::marker(1.0f));
    writeMesh(meshes / "hint_arrow.mesh", *ZoneMeshes::hintArrow({1.2f, 2.4f}));
    writeMesh(meshes / "sky.mesh", *SkyBackdrop::mesh());
    // scene() throws if the interface has no mission list to fill. The meshes are already on disk
    // then, but the run still returns 1.
    LightmapBaker::writeLitScene(writer.scene(interface), lightmap, scene, c, options_.out, log);
    return 0;
  } catch (const std::exception& e) {
    log << "scene_gen: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace scene_gen
