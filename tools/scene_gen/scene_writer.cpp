/*
 * Assembles the scene as JSON from the building, the tracks and the mission interface. The add
 * methods gather finished objects in three lists: building objects, tracks and missions. scene()
 * then merges them into a copy of the interface, so whatever belongs in the scene must be added
 * before it is called. Objects refer to each other by paths such as "Tracks/<name>/startPos",
 * which are spelled out separately from the names they point to; renaming a node means changing
 * both.
 */
#include "tools/scene_gen/scene_writer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "tools/scene_gen/quality_dressing.h"

namespace scene_gen {
namespace {

using nlohmann::json;

// Rounds to thousandths in double, so 0.1f is written as 0.1 and not as 0.10000000149.
double num(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
json arr(const Vector3& v) { return json::array({num(v.x), num(v.y), num(v.z)}); }
json yawRotation(float yaw) { return json::array({0, num(yaw), 0}); }

json meshObject(const std::string& name, const std::string& mesh, const std::string& material) {
  return {{"name", name},
          {"components",
           json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", mesh}}}},
                        {{"type", "MeshRenderer"}, {"fields", {{"materials", json::array({material})}}}}})}};
}

// Parked cars take the three colour sets in turn.
json parkedObject(const Building& b, const ParkedCar& p, int index) {
  // Callers count from 1, so the first car gets SetB, the second SetC and the third SetA.
  static const char* const kColourSets[3] = {"SetA", "SetB", "SetC"};
  Bay bay = b.bay(p.bay);
  json paint = {{"NpcStaticController", {{"fields", {{"selectColor", kColourSets[index % 3]}}}}}};
  return {{"prefab", p.prefab},
          {"name", "parked_" + std::to_string(index)},
          {"transform", {{"position", arr(bay.center)}, {"rotation", yawRotation(b.parkedCarYaw(p))}}},
          {"overrides", {{".", {{"components", paint}}}}}};
}

// The level whose floor is nearest under a bay.
std::string levelOf(const Building& b, const Bay& bay) {
  std::string best;
  float gap = 1e9f;
  for (const auto& [name, y] : b.levels()) {
    // The strict comparison keeps the first of two equally near levels; without any level the name
    // stays empty.
    if (std::fabs(bay.center.y - y) < gap) gap = std::fabs(bay.center.y - y), best = name;
  }
  return best;
}

// Values other than 1 and 2 become "None".
const char* sectionName(int type) { return type == 1 ? "Start" : type == 2 ? "End" : "None"; }

// The card prefab with this track's number for it.
json cardObject(const Card& k) {
  return {{"prefab", "Prefabs/Props/secret_card"},
          {"name", "card_" + std::to_string(k.id)},
          {"transform", {{"position", arr(k.pose.position)}, {"rotation", yawRotation(k.pose.yaw)}}},
          {"overrides", {{".", {{"components", {{"SecretCardController", {{"fields", {{"cardID", k.id}}}}}}}}}}}};
}

}  // namespace

SceneWriter::SceneWriter(const Building& building, const CarGeometry& car, std::string sceneName)
    : building_(building), car_(car), scene_(std::move(sceneName)) {}

// The slab between the ramp's two levels, which hides each storey from a camera on the other
// unless the ramp's opening is in view; the storeys are the mesh groups and parked cars of
// either level.
json SceneWriter::storeyOccluder(const std::set<std::string>& levelsWithParkedCars) const {
  const Ramp& r = building_.ramp();
  float top = building_.level(r.topLevel);
  // Grows one box around the floors, starting from the first, so the building needs at least one
  // floor here.
  Area plan = building_.floors().front().area;
  for (const FloorArea& f : building_.floors()) {
    plan = {std::min(plan.x0, f.area.x0), std::min(plan.z0, f.area.z0), std::max(plan.x1, f.area.x1),
            std::max(plan.z1, f.area.z1)};
  }
  // The ramp may rise towards either side in x, so its ends are put in order first to keep the
  // width positive.
  float x0 = std::min(r.topX, r.bottomX), x1 = std::max(r.topX, r.bottomX);
  // Turns two corners into [x, z, width, depth]: (2, 4) and (10, 9) become [2, 4, 8, 5].
  auto rect = [](float xa, float za, float xb, float zb) {
    return json::array({num(xa), num(za), num(xb - xa), num(zb - za)});
  };
  auto storey = [&](const std::string& level) {
    // These paths must match the "Carpark" tree built in addBuilding(), where the mesh groups are
    // named after the chunks' group.
    json objects = json::array({"Carpark/Meshes/" + level});
    // A level without parked cars has no node under ParkedCars, so its path is left out.
    if (levelsWithParkedCars.count(level)) objects.push_back("Carpark/ParkedCars/" + level);
    return objects;
  };
  return {{"type", "StoreyOccluder"},
          {"fields",
           {{"slabBottom", num(top - building_.slab())},
            {"slabTop", num(top)},
            {"openings", json::array({rect(x0, r.z0, x1, r.z1)})},
            {"footprint", rect(plan.x0, plan.z0, plan.x1, plan.z1)},
            {"below", storey(r.bottomLevel)},
            {"above", storey(r.topLevel)}}}};
}

json SceneWriter::skyObject() const {
  // Starts from the first floor rather than an empty area, which could pull the box towards the
  // origin. The sky is then centred on the box around the floors, at height 0.
  Area all = building_.floors().empty() ? Area{} : building_.floors().front().area;
  for (const FloorArea& f : building_.floors()) {
    all = {std::min(all.x0, f.area.x0), std::min(all.z0, f.area.z0), std::max(all.x1, f.area.x1),
           std::max(all.z1, f.area.z1)};
  }
  json sky = meshObject("Sky", meshPath("sky"), "Materials/Carpark/sky");
  sky["transform"] = {{"position", arr(Vector3{(all.x0 + all.x1) * 0.5f, 0.0f, (all.z0 + all.z1) * 0.5f})}};
  return sky;
}

void SceneWriter::addBuilding(const std::vector<Chunk>& chunks, const std::vector<StaticBox>& colliders) {
  // The map gathers chunks of one group wherever they stand in the list and writes the groups
  // sorted by name, so the output order is stable.
  std::map<std::string, json> groups;
  for (const Chunk& c : chunks) {
    const std::string material = "Materials/Carpark/" + building_.material(c.material);
    json o = meshObject(chunkName(c), meshPath(chunkName(c)), material);
    QualityDressing::dress(o, c.material, material);
    // A new group starts as a null value, which push_back turns into an array.
    groups[c.group].push_back(o);
  }
  json meshes = json::array();
  for (auto& [group, objects] : groups) meshes.push_back({{"name", group}, {"children", objects}});
  json boxes = json::array();
  for (const StaticBox& b : colliders) {
    json t = {{"position", arr(b.center)}};
    // Boxes that are not turned carry no rotation entry.
    if (b.euler.sqrMagnitude() > 0.0f) t["rotation"] = arr(b.euler);
    boxes.push_back({{"name", b.name},
                     {"transform", t},
                     {"components", json::array({{{"type", "BoxCollider"}, {"fields", {{"size", arr(b.size)}}}}})}});
  }
  std::map<std::string, json> parkedByLevel;
  int n = 0;
  for (const ParkedCar& p : building_.parked()) {
    // The count runs on across levels, so the names parked_1, parked_2 and so on do not repeat
    // within the building.
    parkedByLevel[levelOf(building_, building_.bay(p.bay))].push_back(parkedObject(building_, p, ++n));
  }
  json parked = json::array();
  std::set<std::string> levels;
  for (auto& [level, cars] : parkedByLevel) {
    parked.push_back({{"name", level}, {"children", cars}});
    levels.insert(level);
  }
  json components = json::array();
  // An empty topLevel stands for a building without a ramp between storeys, which gets no
  // occluder.
  if (!building_.ramp().topLevel.empty()) components.push_back(storeyOccluder(levels));
  building_objects_.push_back({{"name", "Carpark"},
                               {"components", components},
                               {"children", json::array({{{"name", "Meshes"}, {"children", meshes}},
                                                         {{"name", "Colliders"}, {"children", boxes}},
                                                         {{"name", "ParkedCars"}, {"children", parked}}})}});
}

json SceneWriter::zoneObject(const Zone& z) const {
  bool park = z.kind == Zone::Kind::Park;
  json id = {{"id", z.id},
             {"sectionTimeType", sectionName(z.sectionTimeType)},
             {"GivenSectiontimeEasy", num(z.times[0])},
             {"GivenSectiontimeNormal", num(z.times[1])},
             {"GivenSectiontimeHard", num(z.times[2])},
             {"connectingType", park ? "Parking" : "DriveThru"}};
  json components = json::array({{{"type", "ZoneID"}, {"fields", id}}});
  if (park) {
    components.push_back({{"type", "ParkingZoneController"}});
  } else {
    components.push_back({{"type", "DriveThruZone"}, {"fields", {{"canDisableSectorTime", z.canDisableSectorTime}}}});
  }
  // Only the component list of meshObject() is wanted here, hence the empty name; its mesh filter
  // and renderer join the zone's own components.
  json shape = meshObject("", meshPath(park ? zoneBox_ : "zone_gate"),
                          park ? "Materials/Carpark/zone_box" : "Materials/Carpark/zone_gate")["components"];
  for (const json& c : shape) components.push_back(c);
  json o = {{"name", (park ? "Zone_" : "Gate_") + std::to_string(z.id)},
            {"transform", {{"position", arr(z.pose.position)}, {"rotation", yawRotation(z.pose.yaw)}}},
            {"components", components}};
  if (park) {
    // The two points depend on the current car, so useCar() must come before addTrack() for the
    // tracks it is meant for.
    o["children"] = json::array({{{"name", "front"}, {"transform", {{"position", arr(Track::zoneFront(car_))}}}},
                                 {{"name", "rear"}, {"transform", {{"position", arr(Track::zoneRear(car_))}}}}});
  }
  return o;
}

std::vector<RoutePoint> SceneWriter::thin(const std::vector<RoutePoint>& points, float step) {
  std::vector<RoutePoint> out;
  float since = 0.0f;
  for (size_t i = 0; i < points.size(); ++i) {
    const RoutePoint& p = points[i];
    if (i > 0) since += Vector3::distance(p.position, points[i - 1].position);
    // Marks the last point before the car changes between forward and reverse, which must survive
    // thinning.
    bool turn = i + 1 < points.size() && points[i + 1].reverse != p.reverse;
    // The 1 mm slack lets summed steps that land just under the target still count: at 0.25 m
    // spacing and a step of 1 m, every fourth point stays on a plain stretch. The point after a
    // stop is kept because the next leg has no start point of its own.
    bool keep = i == 0 || i + 1 == points.size() || p.stop || turn || since >= step - 1e-3f ||
                (i > 0 && points[i - 1].stop);
    if (!keep) continue;
    out.push_back(p);
    // The distance is counted afresh from each kept point, including those kept for a stop or a
    // turn.
    since = 0.0f;
  }
  return out;
}

json SceneWriter::routeComponent(const RoutePlan& plan) const {
  json points = json::array();
  // Thinned to about 1 m. The flags below are written only when set, while tangent, curvature and
  // level are left out of the scene.
  for (const RoutePoint& p : thin(plan.points, 1.0f)) {
    json j = {{"position", arr(p.position)}, {"speed", num(p.speed)}};
    if (p.reverse) j["reverse"] = true;
    if (p.stop) j["stop"] = true;
    if (p.zone) j["zone"] = p.zone;
    points.push_back(j);
  }
  return {{"type", "AutopilotRoute"}, {"fields", {{"points", points}}}};
}

void SceneWriter::useCar(const CarGeometry& car, std::string zoneBoxMesh) {
  // Affects zones written from now on; tracks already added keep their earlier box and points.
  car_ = car;
  zoneBox_ = std::move(zoneBoxMesh);
}

void SceneWriter::addObject(json object) { building_objects_.push_back(std::move(object)); }

void SceneWriter::addTrack(const Track& t, const RoutePlan& plan) {
  json children = json::array();
  children.push_back({{"name", "startPos"},
                      {"transform", {{"position", arr(t.start.position)}, {"rotation", yawRotation(t.start.yaw)}}}});
  children.push_back({{"name", "_staticCamPos"}, {"transform", {{"position", arr(t.shotCamera)}}}});
  children.push_back({{"name", "_staticTarPos"}, {"transform", {{"position", arr(t.shotTarget)}}}});
  for (const Zone& z : t.zones) children.push_back(zoneObject(z));
  int n = 0;
  for (const Pose& c : t.cones) {
    children.push_back({{"prefab", "Prefabs/Props/cone"},
                        {"name", "cone_" + std::to_string(++n)},
                        {"transform", {{"position", arr(c.position)}, {"rotation", yawRotation(c.yaw)}}}});
  }
  // Numbering restarts for each kind of object, as the name prefix already tells them apart.
  n = 0;
  for (const Hint& h : t.hints) {
    json o = meshObject("Hint_" + std::to_string(++n), meshPath("hint_arrow"), "Materials/Carpark/hint");
    o["transform"] = {{"position", arr(h.pose.position)}, {"rotation", yawRotation(h.pose.yaw)}};
    o["components"].push_back({{"type", "HintPointController"},
                               {"fields", {{"showOnID", h.showOnID}, {"destoryOnIdCleared", h.destoryOnIdCleared}}}});
    children.push_back(o);
  }
  for (const Card& k : t.cards) children.push_back(cardObject(k));
  n = 0;
  for (const ParkedCar& p : t.parked) children.push_back(parkedObject(building_, p, ++n));
  n = 0;
  for (const TrafficCar& car : t.traffic) children.push_back(TrafficChain::sceneObject(car, ++n, "Tracks/" + t.name));
  tracks_.push_back({{"name", t.name},
                     {"active", false},
                     {"components", json::array({routeComponent(plan)})},
                     {"children", children}});
  // Missions keep the order of the addTrack() calls, which the generator makes in catalogue order.
  missions_.push_back({{"Name", t.name}, {"startPos", "Tracks/" + t.name + "/startPos"}, {"Group", "Tracks/" + t.name}});
}

// The interface names the meshes every car park has as "Meshes/{scene}/..."; each scene points
// them at its own.
void SceneWriter::placeSceneName(json& value) const {
  // Descends into arrays and objects; for objects the loop visits the values, so keys are left as
  // they are.
  if (value.is_structured()) {
    for (json& child : value) placeSceneName(child);
    return;
  }
  if (!value.is_string()) return;
  std::string text = value.get<std::string>();
  const std::string mark = "{scene}";
  // The search resumes behind the inserted name, so a scene name that itself contained the mark
  // could not cause an endless loop.
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + scene_.size())) {
    text.replace(at, mark.size(), scene_);
  }
  value = text;
}

json SceneWriter::scene(const json& interfaceObjects) const {
  // Works on a copy, so the caller's interface stays unchanged. The name is placed before the
  // other objects are appended, so only the interface's strings are searched for the mark.
  json objects = interfaceObjects;
  placeSceneName(objects);
  bool found = false;
  for (json& o : objects) {
    if (o.value("name", "") != "_logic") continue;
    for (json& c : o["components"]) {
      if (c.value("type", "") != "LevelController") continue;
      // Replaces any mission list the interface already holds.
      c["fields"]["Missions"] = missions_;
      found = true;
    }
  }
  // Without a LevelController the missions would be dropped silently, so this is an error.
  if (!found) throw std::runtime_error("the mission interface has no \"_logic\" with a LevelController");
  for (const json& b : building_objects_) objects.push_back(b);
  // The root name "Tracks" is the first part of the paths stored in the missions.
  objects.push_back({{"name", "Tracks"}, {"children", tracks_}});
  return {{"objects", objects}};
}

}  // namespace scene_gen
