#pragma once
// Writes the mission scene file: the car park (its merged meshes and parked cars grouped by
// storey, with the slab that hides one storey from the other, and its static colliders), the
// objects of the mission interface taken from their own source (with "{scene}" in a resource
// path standing for this scene's name), and
// one inactive group per track holding its start, opening shot, zones, cones, hint points,
// extra parked cars and the autopilot's reference route; the level run's track list points at
// the groups.
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/scene_gen/building.h"
#include "tools/scene_gen/building_mesher.h"
#include "tools/scene_gen/car_geometry.h"
#include "tools/scene_gen/route_planner.h"
#include "tools/scene_gen/track.h"

namespace scene_gen {

class SceneWriter {
 public:
  // Mesh resources are named "Meshes/<sceneName>/<name>".
  SceneWriter(const Building& building, const CarGeometry& car, std::string sceneName);

  static std::string chunkName(const Chunk& chunk) { return chunk.group + "_" + chunk.material; }
  std::string meshPath(const std::string& name) const { return "Meshes/" + scene_ + "/" + name; }

  void addBuilding(const std::vector<Chunk>& chunks, const std::vector<StaticBox>& colliders);
  void addTrack(const Track& track, const RoutePlan& plan);
  // A scene whose tracks are for several cars sizes the zones of the tracks added next for
  // `car`, with the zone box mesh of that name.
  void useCar(const CarGeometry& car, std::string zoneBoxMesh);
  // A further object of the location, written after the building.
  void addObject(nlohmann::json object);
  // The night sky round a car park (SkyBackdrop's mesh, "Meshes/<sceneName>/sky"), centred on
  // its floors.
  nlohmann::json skyObject() const;

  // The whole scene: the interface objects (which must hold "_logic" with its LevelController)
  // first, then the building and the tracks. Throws std::runtime_error when "_logic" is missing.
  nlohmann::json scene(const nlohmann::json& interfaceObjects) const;
  // The car park's objects alone, for scenes without tracks (the tutorial).
  const nlohmann::json& buildingObjects() const { return building_objects_; }

  // Keeps every `step` metres of the planner's points, and every stop and change of direction.
  static std::vector<RoutePoint> thin(const std::vector<RoutePoint>& points, float step);

 private:
  void placeSceneName(nlohmann::json& value) const;
  nlohmann::json zoneObject(const Zone& zone) const;
  nlohmann::json routeComponent(const RoutePlan& plan) const;
  nlohmann::json storeyOccluder(const std::set<std::string>& levelsWithParkedCars) const;

  const Building& building_;
  CarGeometry car_;
  std::string scene_;
  std::string zoneBox_ = "zone_box";
  nlohmann::json building_objects_ = nlohmann::json::array();
  nlohmann::json tracks_ = nlohmann::json::array();
  nlohmann::json missions_ = nlohmann::json::array();
};

}  // namespace scene_gen
