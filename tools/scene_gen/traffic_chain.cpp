/*
 * Reads a track's traffic cars, checks the ways they are to drive and writes each as a scene
 * object. read() places the car, its start zone and its waypoints on the ground of their levels,
 * and makes sure there is at least one waypoint, which sceneObject() depends on. check() changes
 * nothing and returns its findings as text; it treats the way as straight lines from the car's
 * position through the waypoints in list order. sceneObject() links the car to its waypoints and
 * start zone by scene path, so names and paths have to agree.
 */
#include "tools/scene_gen/traffic_chain.h"

#include <cmath>
#include <stdexcept>

#include "tools/scene_gen/swept_path_check.h"

namespace scene_gen {
namespace {

using nlohmann::json;

// The longest distance between two samples of a leg, in metres.
constexpr float kSampleStep = 0.5f;
// Obstacles reach this far above a floor to count for a car on it.
constexpr float kReach = 1.5f;

// Rounds to three decimals in double, so that 0.1f is written as 0.1 and not with the digits a
// widened float would show.
double num(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
json arr(const Vector3& v) { return json::array({num(v.x), num(v.y), num(v.z)}); }

// at() throws a json::exception for a missing element or a value that is no array; read() catches
// it and adds the place.
Vector2 vec2(const json& j) { return {j.at(0).get<float>(), j.at(1).get<float>()}; }

// For a floor at height 3, an obstacle counts if its top is above 3.02 and its bottom below 4.5.
// The 2 cm leave out what ends level with the floor.
bool onLevel(const Obstacle& o, float ground) { return o.y1 > ground + 0.02f && o.y0 < ground + kReach; }

// A square around a point for SweptPathCheck::distance(), which looks at the plan alone; the
// heights play no part there.
Obstacle spot(const Vector3& at, float half) { return {"", {at.x, at.z}, {half, half}, 0.0f, at.y, at.y + 1.0f}; }

}  // namespace

std::vector<TrafficCar> TrafficChain::read(const json& track, const Building& b, const std::string& where) {
  std::vector<TrafficCar> cars;
  for (const json& t : track.value("traffic", json::array())) {
    TrafficCar car;
    // Each car is either added or ends the reading, so the count so far is this car's index in the
    // record.
    std::string at = where + ".traffic[" + std::to_string(cars.size()) + "]";
    try {
      car.prefab = t.at("prefab").get<std::string>();
      car.level = t.value("level", "upper");
      Vector2 p = vec2(t.at("at"));
      car.position = {p.x, b.groundAt(car.level, p.x, p.y), p.y};
      car.yaw = t.value("heading", 0.0f);
      car.task = t.value("task", car.task);
      car.onContact = t.value("onContact", car.onContact);
      car.engine = t.value("engine", car.engine);
      const json& zone = t.at("startZone");
      Vector2 c = vec2(zone.at("at"));
      Vector2 size = vec2(zone.at("size"));
      std::string zoneLevel = zone.value("level", car.level);
      // Raises the centre by half the box's height so that the box stands on the ground. The
      // height is the default of TrafficCar, since the record's "size" gives x and z, and the next
      // line carries it over.
      car.zoneCenter = {c.x, b.groundAt(zoneLevel, c.x, c.y) + car.zoneSize.y * 0.5f, c.y};
      car.zoneSize = {size.x, car.zoneSize.y, size.y};
      for (const json& w : t.at("waypoints")) {
        TrafficWaypoint wp;
        Vector2 q = vec2(w.at("at"));
        std::string level = w.value("level", car.level);
        wp.at = {q.x, b.groundAt(level, q.x, q.y), q.y};
        // From here on an absent key keeps the value a new TrafficWaypoint starts with.
        wp.order = w.value("order", wp.order);
        wp.maxKmh = w.value("maxKmh", wp.maxKmh);
        wp.maxReverseKmh = w.value("maxReverseKmh", wp.maxReverseKmh);
        wp.range = w.value("range", wp.range);
        wp.wait = w.value("wait", wp.wait);
        car.waypoints.push_back(wp);
      }
    } catch (const json::exception& e) {
      throw std::runtime_error(at + ": " + e.what());
    }
    // sceneObject() takes the first waypoint's speed limits without looking whether there is one.
    if (car.waypoints.empty()) throw std::runtime_error(at + ": a traffic car needs at least one waypoint");
    cars.push_back(std::move(car));
  }
  return cars;
}

std::vector<std::string> TrafficChain::check(const std::vector<TrafficCar>& cars, const Building& b,
                                             const std::vector<ParkedCar>& trackParked) {
  std::vector<std::string> problems;
  std::vector<Obstacle> fixed, parked;
  // rfind with position 0 tests for a prefix. The split matters below: waypoints are tested
  // against the fixed obstacles, the legs between them against parked cars, to which the track's
  // own are added.
  for (const Obstacle& o : b.obstacles()) (o.label.rfind("parked car", 0) == 0 ? parked : fixed).push_back(o);
  for (const ParkedCar& p : trackParked) parked.push_back(b.parkedCarObstacle(p));
  for (size_t c = 0; c < cars.size(); ++c) {
    const TrafficCar& car = cars[c];
    std::string name = "traffic car " + std::to_string(c + 1);
    for (size_t i = 0; i < car.waypoints.size(); ++i) {
      const Vector3& at = car.waypoints[i].at;
      for (const Obstacle& o : fixed) {
        // A distance of 0 means that the 10 cm square around the waypoint overlaps or touches the
        // obstacle.
        if (onLevel(o, at.y) && SweptPathCheck::distance(spot(at, 0.05f), o) <= 0.0f) {
          problems.push_back(name + ": waypoint " + std::to_string(i + 1) + " stands inside the " + o.label);
        }
      }
    }
    // Every leg from the car's start through its waypoints, sampled at car width.
    Vector3 from = car.position;
    for (size_t i = 0; i < car.waypoints.size(); ++i) {
      Vector3 to = car.waypoints[i].at;
      float length = Vector3::distance(from, to);
      // Rounding up keeps samples at most kSampleStep apart: 1.2 m gives 3 steps, sampled at 0,
      // 0.4, 0.8 and 1.2 m. At least one step avoids dividing by zero when both ends coincide.
      int steps = std::max(1, static_cast<int>(std::ceil(length / kSampleStep)));
      // Ends the sampling at the first parked car hit, so a leg adds one problem at most and not
      // one for each sample.
      bool hit = false;
      for (int s = 0; s <= steps && !hit; ++s) {
        // The height is interpolated too. A parked car counts while its base is within 0.5 m of
        // it, so cars on another storey do not block the leg.
        Vector3 p = Vector3::lerp(from, to, static_cast<float>(s) / static_cast<float>(steps));
        for (const Obstacle& o : parked) {
          // The bay the car leaves holds no parked car of its own, so its first metres are free.
          if (std::fabs(o.y0 - p.y) < 0.5f && SweptPathCheck::distance(spot(p, kHalfWidth), o) <= 0.0f) {
            problems.push_back(name + ": the way to waypoint " + std::to_string(i + 1) + " drives into the " + o.label);
            hit = true;
            break;
          }
        }
      }
      // The next leg starts at this waypoint even if the way to it was blocked.
      from = to;
    }
    // The zone is widened by half a car's width on each side, so a car whose middle is just
    // outside but whose body reaches in is reported as well. The box lies along the axes, as
    // sceneObject() gives it no rotation.
    Vector3 half = car.zoneSize * 0.5f;
    if (std::fabs(car.position.x - car.zoneCenter.x) < half.x + kHalfWidth &&
        std::fabs(car.position.z - car.zoneCenter.z) < half.z + kHalfWidth) {
      problems.push_back(name + ": stands in its own start zone, which would release it at once");
    }
  }
  return problems;
}

// For index 2 under the track path "T", the driver is pointed at "T/Traffic_2/Waypoints" and
// "T/Traffic_2/StartZone". Renaming the group or one of these children means changing the paths
// with it.
json TrafficChain::sceneObject(const TrafficCar& car, int index, const std::string& trackPath) {
  std::string group = "Traffic_" + std::to_string(index);
  std::string path = trackPath + "/" + group;
  json waypoints = json::array();
  for (size_t i = 0; i < car.waypoints.size(); ++i) {
    const TrafficWaypoint& w = car.waypoints[i];
    // These names count from 0, while check() counts from 1: its "waypoint 1" is WP_0.
    waypoints.push_back({{"name", "WP_" + std::to_string(i)},
                         {"transform", {{"position", arr(w.at)}}},
                         {"components",
                          json::array({{{"type", "NpcWaypoint"},
                                        {"fields",
                                         {{"maxKmh", num(w.maxKmh)},
                                          {"maxReverseKmh", num(w.maxReverseKmh)},
                                          {"collectRange", num(w.range)},
                                          {"OnArrival", w.order},
                                          {"WaitTime", num(w.wait)}}}}})}});
  }
  // The driver sets off with the limits of its first waypoint, so car.waypoints must not be empty
  // here.
  json driver = {{"WaypointGroup", path + "/Waypoints"},
                 {"startingTrigger", path + "/StartZone"},
                 {"task", car.task},
                 {"directives", {{"maxKmh", num(car.waypoints.front().maxKmh)}, {"maxReverseKmh", num(car.waypoints.front().maxReverseKmh)}}},
                 {"onContact", car.onContact}};
  json npc = {{"prefab", car.prefab},
              {"name", "Npc"},
              {"transform", {{"position", arr(car.position)}, {"rotation", json::array({0, num(car.yaw), 0})}}},
              {"overrides",
               {{"Car",
                 {{"components",
                   {{"NpcSimpleController", {{"fields", driver}}},
                    {"NpcCarSound", {{"fields", {{"engineState", car.engine}}}}}}}}}}}};
  // Layer "Ignore Raycast": the zone is a volume to be entered, not something to see or hit.
  json zone = {{"name", "StartZone"},
               {"layer", 2},
               {"transform", {{"position", arr(car.zoneCenter)}}},
               {"components",
                json::array({{{"type", "BoxCollider"}, {"fields", {{"size", arr(car.zoneSize)}, {"isTrigger", true}}}},
                             {{"type", "NpcStarterZone"}}})}};
  // The waypoints and the zone are siblings of the car, not its children, so they do not move
  // along with it.
  return {{"name", group}, {"children", json::array({npc, {{"name", "Waypoints"}, {"children", waypoints}}, zone})}};
}

}  // namespace scene_gen
