/*
 * Builds one district scene from its source description, from layout to written files. run() reads
 * the layout, meshes the streets and the district into tiled chunks, loads a geometry for each
 * car, and then takes each track through placement, route planning and the swept path check.
 * Failed tracks are counted and the loop goes on, so that one run reports them together; the
 * meshes and the scene are written only when the count is zero. Helpers report trouble by
 * throwing, and run() turns that into a log line and the result 1.
 */
#include "tools/scene_gen/district_generator.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/component_registry.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_file.h"
#include "game/data/io.h"
#include "game/registry.h"
#include "tools/scene_gen/building_mesher.h"
#include "tools/scene_gen/chunk_tiler.h"
#include "tools/scene_gen/district_mesher.h"
#include "tools/scene_gen/json_file.h"
#include "tools/scene_gen/light_bake.h"
#include "tools/scene_gen/lightmap_baker.h"
#include "tools/scene_gen/placement_check.h"
#include "tools/scene_gen/route_planner.h"
#include "tools/scene_gen/scene_writer.h"
#include "tools/scene_gen/swept_path_check.h"
#include "tools/scene_gen/zone_meshes.h"

namespace scene_gen {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Fixes how the track list is read: track i belongs to car i / 2 and to mission first + i % 2, so
// track 5 is the second track of car 2 (counted from 0).
constexpr int kTracksPerCar = 2;
// The district's streets and houses are drawn in tiles of this size, so that the tiles behind
// the camera are left out and the near ones are drawn first.
constexpr float kTileSize = 20.0f;
// Column 0 covers x from -60 to -40 and row 0 covers z from -30 to -10; smaller coordinates get
// negative numbers.
constexpr float kTileOriginX = -60.0f, kTileOriginZ = -30.0f;

void writeMesh(const fs::path& file, const engine::core::Mesh& mesh) {
  // A failed write becomes an exception, which ends the run with result 1 instead of leaving a
  // scene that names an absent mesh.
  if (auto written = engine::render::MeshFile::writeFile(file, mesh); !written) {
    throw std::runtime_error(file.string() + ": " + written.error());
  }
}

std::string lower(std::string s) {
  // std::tolower is undefined for negative values other than EOF, and a plain char may be
  // negative, hence the cast to unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Rounds to three decimals in double, so the JSON shows 0.35 and not the widened float
// 0.3499999940395355.
double num(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
json arr(const Vector3& v) { return json::array({num(v.x), num(v.y), num(v.z)}); }

// The world components (sun, lamps, river, quality) belong to the game; a scene names one only
// when the game knows it, with the fields the game registers, so that the scene loads cleanly
// either way. Null when the game has no such component.
json component(const std::string& type, const json& fields) {
  // The registry has to be filled before this lookup; run() calls registerAllTypes first for that
  // reason.
  const engine::core::ComponentType* known = engine::core::ComponentRegistry::instance().find(type);
  if (!known) return nullptr;
  json kept = json::object();
  for (const auto& [name, value] : fields.items()) {
    // A field the game does not register is dropped without a message, so a misspelt name here
    // shows only as a value absent from the scene.
    if (known->findField(name)) kept[name] = value;
  }
  return {{"type", type}, {"fields", kept}};
}

// The "components" array made here is what addComponent and the lamp code append to.
json meshObject(const std::string& name, const std::string& mesh, const std::string& material) {
  return {{"name", name},
          {"components",
           json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", mesh}}}},
                        {{"type", "MeshRenderer"}, {"fields", {{"materials", json::array({material})}}}}})}};
}

void addComponent(json& object, const json& c) {
  // component() returns null for a type the game lacks; skipping it here lets callers pass its
  // result straight on without a test.
  if (c.is_null()) return;
  object["components"].push_back(c);
}

std::string reportLine(const std::string& car, const Track& t, const RouteReport& r, float gold) {
  char text[256];
  // snprintf cuts the line at 255 characters, so a very long name shortens the report and cannot
  // overrun the buffer.
  std::snprintf(text, sizeof text, "%-7s %-4s estimated %5.1f s of %5.0f s gold, clearance %.2f m (%s), gate miss %.2f m",
                car.c_str(), t.name.c_str(), r.estimatedTime, gold, r.clearance, r.closest.c_str(), r.gateMiss);
  return text;
}

}  // namespace

int DistrictGenerator::firstMission(const std::string& prefix) {
  // The index is looked up in the first car's theme 1 only, yet run() applies it to every car, so
  // the cars' mission lists must share the same order.
  const auto& missions = game::data::IO::Car.at(0).Theme.at(1).Mission;
  for (size_t i = 0; i < missions.size(); ++i) {
    if (missions[i].Prefix == prefix) return static_cast<int>(i);
  }
  throw std::runtime_error("no mission of the theme has the prefix '" + prefix + "'");
}

CarGeometry DistrictGenerator::carOf(int car, std::ostream& log) const {
  const std::string& name = game::data::IO::Car.at(static_cast<size_t>(car)).Name;
  fs::path vehicle = options_.content / ("Vehicles/" + name + ".json");
  std::string prefab = "Prefabs/Cars/" + name + ".json";
  // The content folder is searched before the output folder, so a prefab present in both is taken
  // from content. The vehicle file comes from content alone.
  for (const fs::path& root : {options_.content, options_.out}) {
    if (fs::exists(root / prefab)) return CarGeometry::read(vehicle, root / prefab);
  }
  log << "scene_gen: no car prefab " << prefab << " yet; the parking points stand at the bumpers\n";
  return CarGeometry::readVehicle(vehicle);
}

// Parked cars stand only where their prefabs exist when the scene is generated.
void DistrictGenerator::keepPlaceableParkedCars(Track& track, std::ostream& log) const {
  std::vector<ParkedCar> kept;
  for (const ParkedCar& p : track.parked) {
    bool found = false;
    // The prefab path is relative to a root and has no extension; finding it under either root is
    // enough.
    for (const fs::path& root : {options_.content, options_.out}) found = found || fs::exists(root / (p.prefab + ".json"));
    if (found) {
      kept.push_back(p);
    } else {
      log << "scene_gen: " << track.name << ": no prefab " << p.prefab << " yet; bay " << p.bay << " stays empty\n";
    }
  }
  // The track itself is changed. run() calls this after the placement check, which therefore still
  // sees every parked car of the layout, and before planning, which sees only the ones kept.
  track.parked = std::move(kept);
}

// A start under the tunnel or a viaduct opens the mission in the dark and under the sun's
// blocker; zones and gates may lie there, starts may not.
std::vector<std::string> DistrictGenerator::roofProblems(const Track& track, const District& district,
                                                         const CarGeometry& car) const {
  std::vector<std::string> problems;
  Vector2 h = directionOf(track.start.yaw);
  // Samples the nose, the root and the tail along the car's heading. With the default measurements
  // these lie at 2.0, 0 and -1.9. The first hit ends the loop, so a start yields one problem at
  // most.
  for (float along : {car.frontBumper(), 0.0f, car.rearBumper()}) {
    Vector3 p = track.start.position + Vector3{h.x, 0.0f, h.y} * along;
    std::string roof = district.roofOver(p.x, p.z);
    if (!roof.empty()) {
      problems.push_back("the start is under a roof, " + roof);
      break;
    }
  }
  return problems;
}

// One object a lamp: the component runs its "light" and its "glow".
json DistrictGenerator::lampObjects(const District& district) const {
  json lamps = json::array();
  int n = 0;
  for (const StreetLamp& l : district.lamps()) {
    json light = meshObject("light", "Meshes/" + source_.at("scene").get<std::string>() + "/lamp_light",
                            "Materials/Carpark/Channel/lamp_light");
    json glow = meshObject("glow", "Meshes/" + source_.at("scene").get<std::string>() + "/lamp_glow",
                           "Materials/Carpark/glow");
    addComponent(glow, component("qxSceneGlow", {{"visibilityRange", 70.0}, {"DisableType", "Instant"}}));
    // Only blinking lamps carry clips; "Off" and "Permanent" lamps get the two meshes without an
    // Animation. Neither clip starts by itself, as playAutomatically is false on both.
    if (l.option == "Blink") {
      // The clips the lamp plays once it blinks: the lens switched on and off, the glow in step.
      // Animation is the engine's own, written as the mesh components are.
      light["components"].push_back({{"type", "Animation"},
                                     {"fields",
                                      {{"playAutomatically", false},
                                       {"clip", "Animations/channel_lamp_blink"},
                                       {"clips", json::array({"Animations/channel_lamp_blink"})}}}});
      glow["components"].push_back({{"type", "Animation"},
                                    {"fields",
                                     {{"playAutomatically", false},
                                      {"clips", json::array({"Animations/channel_lamp_glow_blink"})}}}});
    }
    // Names count from lamp_1 in the order of district.lamps(), so inserting a lamp in the source
    // renames those after it.
    json lamp = {{"name", "lamp_" + std::to_string(++n)},
                 {"transform", {{"position", arr(l.head)}}},
                 {"components", json::array()},
                 {"children", json::array({light, glow})}};
    // Without this component in the game the lamp object remains, with its light and glow children
    // and an empty component list.
    addComponent(lamp, component("ChannelBlinkLight", {{"LightOption", l.option},
                                                       {"PlaybackSpeed", num(l.playbackSpeed)},
                                                       {"JumpIn", l.jumpIn},
                                                       {"ExplicitTime", num(l.explicitTime)}}));
    lamps.push_back(lamp);
  }
  return {{"name", "Lamps"}, {"children", lamps}};
}

json DistrictGenerator::waterObject(const std::string& scene) const {
  // Only the mesh and material are set here; run() adds the flow speed to this object later.
  return meshObject("water", "Meshes/" + scene + "/water", "Materials/Carpark/Channel/water");
}

// The low sun of the evening, far off in the west over the canal; it follows the car at its
// height and dims under the viaducts and in the tunnel where the game runs it.
json DistrictGenerator::sunObject() const {
  // Used both for the object's position and for the component's Height field, so the two cannot
  // drift apart.
  const float height = 26.0f;
  json sunFx = meshObject("sunFx", "Meshes/" + source_.at("scene").get<std::string>() + "/sun",
                          "Materials/Carpark/Channel/sun");
  sunFx["transform"] = {{"position", json::array({-150, 0, 40})}, {"rotation", json::array({0, -75, 0})}};
  json blend = meshObject("blend", "Meshes/" + source_.at("scene").get<std::string>() + "/sun_haze",
                          "Materials/Carpark/Channel/sun_haze");
  blend["transform"] = {{"position", json::array({-160, -6, 42})}, {"rotation", json::array({0, -75, 0})}};
  json sun = {{"name", "Sun"},
              {"transform", {{"position", json::array({0, height, 0})}}},
              {"components", json::array()},
              {"children", json::array({blend, sunFx})}};
  addComponent(sun, component("SunEnvironment", {{"Height", height}, {"iInit", 2.5}}));
  return sun;
}

int DistrictGenerator::run(std::ostream& log) const {
  try {
    // Must come before the first component() call, which would otherwise find no types and leave
    // the world components out of the scene.
    game::registerAllTypes();
    const fs::path& c = options_.content;
    std::string scene = source_.at("scene").get<std::string>();
    json layout = readJson(c / source_.at("district").get<std::string>());
    District::addLampPosts(layout);
    Building streets = Building::fromJson(layout);
    District district = District::fromJson(layout, streets);
    json interface = readJson(c / source_.at("interface").get<std::string>()).at("objects");
    int first = firstMission(source_.at("prefix").get<std::string>());

    // The same light serves both meshers and the lightmap baker below, so vertex and lightmap
    // lighting start from one source.
    LightBake light(streets);
    BuildingMesher mesher(streets, light);
    std::vector<Chunk> chunks = mesher.chunks();
    std::vector<StaticBox> colliders = mesher.colliders();
    DistrictMesher districtMesher(district, light);
    for (Chunk& ch : districtMesher.chunks()) chunks.push_back(std::move(ch));
    for (const StaticBox& b : districtMesher.colliders()) colliders.push_back(b);
    // Tiling waits until the chunks of both meshers are in one list, so streets and houses share
    // one grid. The colliders stay whole.
    chunks = ChunkTiler(kTileSize, kTileOriginX, kTileOriginZ).split(chunks);

    std::vector<CarGeometry> cars;
    for (size_t car = 0; car < game::data::IO::Car.size(); ++car) cars.push_back(carOf(static_cast<int>(car), log));
    // The writer starts with the first car's measurements; useCar in the loop below switches it
    // for each track.
    SceneWriter writer(streets, cars.front(), scene);
    writer.addBuilding(chunks, colliders);

    const json& tracks = source_.at("tracks");
    // An exact match is required: six cars need twelve tracks. This also keeps carIndex within the
    // car list in the loop below.
    if (tracks.size() != cars.size() * kTracksPerCar) {
      throw std::runtime_error(scene + ": " + std::to_string(tracks.size()) + " tracks for " +
                               std::to_string(cars.size() * kTracksPerCar) + " (two a car)");
    }
    int failures = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
      size_t carIndex = i / kTracksPerCar;
      const CarGeometry& car = cars[carIndex];
      const auto& carState = game::data::IO::Car[carIndex];
      // A mission list that is too short throws here, outside the inner try, and so ends the whole
      // run instead of failing one track.
      const auto& mission = carState.Theme.at(1).Mission.at(static_cast<size_t>(first) + i % kTracksPerCar);
      // The name has to match the zone_box file written for this car further down, lower case
      // included.
      writer.useCar(car, "zone_box_" + lower(carState.Name));
      Track track = Track::fromJson(tracks[i], streets, car);
      std::vector<std::string> misplaced = PlacementCheck(streets, car).check(track);
      for (const std::string& p : roofProblems(track, district, car)) misplaced.push_back(p);
      // A misplaced track is neither planned nor added. Its problems are logged one by one, but it
      // counts as a single failure.
      if (!misplaced.empty()) {
        for (const std::string& p : misplaced) log << "  " << carState.Name << " " << track.name << ": " << p << "\n";
        ++failures;
        continue;
      }
      keepPlaceableParkedCars(track, log);
      RoutePlan plan;
      try {
        plan = RoutePlanner(streets, car).plan(track);
      } catch (const std::runtime_error& e) {
        log << "  " << carState.Name << " " << e.what() << "\n";
        ++failures;
        continue;
      }
      RouteReport report = SweptPathCheck(streets, car).check(track, plan);
      // Added to the report's own problems, so a slow route fails the track in the same way as a
      // collision would; a time equal to gold still passes.
      if (report.estimatedTime > mission.TimeGold) {
        report.problems.push_back("the reference route takes longer than the mission's gold time");
      }
      log << reportLine(carState.Name, track, report, mission.TimeGold) << "\n";
      for (const std::string& p : report.problems) log << "  " << carState.Name << " " << track.name << ": " << p << "\n";
      failures += report.problems.empty() ? 0 : 1;
      // A track with problems is added too, but that has no effect on disk: the failure count
      // stops the run before the scene is written.
      writer.addTrack(track, plan);
    }
    // The last gate before output: the output folder is created and the mesh files are written
    // only below this point.
    if (failures) {
      log << "scene_gen: " << failures << " track(s) failed their checks\n";
      return 1;
    }

    // The water must stay the first child, because the RiverController below is attached to
    // children[0].
    json root = {{"name", "District"}, {"components", json::array()},
                 {"children", json::array({waterObject(scene), lampObjects(district), sunObject()})}};
    addComponent(root, component("ChannelLML", json::object()));
    addComponent(root["children"][0], component("RiverController", {{"flowingSpeed", num(district.flowingSpeed())}}));
    writer.addObject(root);

    LightmapBaker::Atlas lightmap = LightmapBaker(streets, light).bake(chunks);
    fs::path meshes = options_.out / "Meshes" / scene;
    fs::create_directories(meshes);
    // The file name comes from SceneWriter::chunkName, so that naming rule decides whether two
    // pieces get separate files.
    for (const Chunk& ch : chunks) writeMesh(meshes / (SceneWriter::chunkName(ch) + ".mesh"), *ch.mesh);
    for (size_t car = 0; car < cars.size(); ++car) {
      const CarGeometry& g = cars[car];
      // The box is 0.8 wider and longer than the car: the default 1.75 by 3.9 body gives 2.55 by
      // 4.7. One file is written for each car, under the name handed to useCar.
      writeMesh(meshes / ("zone_box_" + lower(game::data::IO::Car[car].Name) + ".mesh"),
                *ZoneMeshes::box({g.width + 0.8f, g.length + 0.8f}));
    }
    writeMesh(meshes / "zone_gate.mesh", *ZoneMeshes::gate({3.6f, 2.4f}));
    writeMesh(meshes / "marker.mesh", *ZoneMeshes::marker(1.0f));
    writeMesh(meshes / "hint_arrow.mesh", *ZoneMeshes::hintArrow({1.2f, 2.4f}));
    // From here to sun_haze the file names repeat the mesh paths in waterObject, lampObjects and
    // sunObject; renaming one side alone leaves an object without its mesh.
    writeMesh(meshes / "water.mesh", *districtMesher.water());
    writeMesh(meshes / "lamp_light.mesh", *engine::render::MeshBuilder::box({0.5f, 0.22f, 0.5f}));
    writeMesh(meshes / "lamp_glow.mesh", *engine::render::MeshBuilder::quad(2.4f, 2.4f));
    writeMesh(meshes / "sun.mesh", *engine::render::MeshBuilder::quad(34.0f, 34.0f));
    writeMesh(meshes / "sun_haze.mesh", *engine::render::MeshBuilder::quad(56.0f, 36.0f));
    // The scene goes last, so an earlier mesh failure means this run writes no scene. Meshes
    // already written by then stay on disk.
    LightmapBaker::writeLitScene(writer.scene(interface), lightmap, scene, c, options_.out, log);
    return 0;
  } catch (const std::exception& e) {
    // Reached by exceptions from anywhere above, such as an absent source key or a failed file
    // write; the message goes to the log and the caller gets 1.
    log << "scene_gen: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace scene_gen
