/*
 * Builds a Track from its JSON record, using the building for ground heights and bays and the car
 * for the size of parking zones. Track::fromJson reads the zones first, because sectors refer to
 * them by number, then the props, the route legs and the traffic, and finally works out an opening
 * shot that the record may replace. Problems end the reading with a std::runtime_error that names
 * the track; errors of the JSON library are turned into the same kind. The static helpers at the
 * end relate a parking zone to the car's front and rear points, and the route check measures stops
 * with them.
 */
#include "tools/scene_gen/track.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace scene_gen {
namespace {

using nlohmann::json;

// Carries the place for messages. What fail() throws is not a json::exception, so it passes
// through the catch in fromJson without getting its prefix twice.
struct Context {
  std::string where;
  [[noreturn]] void fail(const std::string& what) const { throw std::runtime_error(where + ": " + what); }
};

// Longer arrays are accepted on purpose of use: leg() passes way points of the form [x, z, radius]
// and reads the third value itself.
Vector2 vec2(const json& j, const Context& c) {
  if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) c.fail("expected [x, z]");
  return {j[0].get<float>(), j[1].get<float>()};
}

Vector3 vec3(const json& j, const Context& c) {
  if (!j.is_array() || j.size() != 3) c.fail("expected [x, y, z]");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// The record gives x and z; the height comes from the ground of the named level at that point. The
// Vector2 holds z in its y.
Pose pose(const json& j, const Building& b, const Context& c) {
  Pose p;
  p.level = j.value("level", "upper");
  Vector2 at = vec2(j.at("at"), {c.where + ".at"});
  p.position = {at.x, b.groundAt(p.level, at.x, at.y), at.y};
  p.yaw = j.value("heading", 0.0f);
  return p;
}

Zone parkZone(const json& j, const Building& b, const CarGeometry& car, const Context& c) {
  Zone z;
  z.kind = Zone::Kind::Park;
  z.bay = j.at("park").get<std::string>();
  auto bay = b.findBay(z.bay);
  if (!bay) c.fail("no bay '" + z.bay + "'");
  // The mode decides which way the nose points in the parked car: in a bay whose `into` is (0, 1),
  // "forward" gives (0, 1) and "reverse" gives (0, -1). Without a mode, parallel bays take
  // "along".
  std::string mode = j.value("mode", bay->parallel ? "along" : "forward");
  Vector2 heading;
  if (mode == "forward") heading = bay->into;
  else if (mode == "reverse") heading = bay->into * -1.0f;
  else if (mode == "along") heading = bay->along;
  else if (mode == "against") heading = bay->along * -1.0f;
  else c.fail("mode is one of \"forward\", \"reverse\", \"along\", \"against\"");
  z.pose = {bay->level, bay->center, yawOf(heading)};
  // Leaves 0.4 m on each side of the car: 1.8 by 4.2 m would give a box of 2.6 by 5.0 m.
  z.size = {car.width + 0.8f, car.length + 0.8f};
  return z;
}

Zone gateZone(const json& j, const Building& b, const Context& c) {
  Zone z;
  z.kind = Zone::Kind::Gate;
  // Repacks the gate under the keys pose() reads, with "gate" taking the place of "at".
  json at = {{"level", j.value("level", "upper")}, {"at", j.at("gate")}, {"heading", j.value("heading", 0.0f)}};
  z.pose = pose(at, b, c);
  z.size = {j.value("width", 3.6f), j.value("height", 2.4f)};
  z.canDisableSectorTime = j.value("endsSector", false);
  return z;
}

Leg leg(const json& j, const Context& c) {
  Leg l;
  std::string dir = j.value("dir", "F");
  if (dir != "F" && dir != "R") c.fail("dir is \"F\" or \"R\"");
  l.reverse = dir == "R";
  l.radius = j.value("radius", 5.0f);
  l.speed = j.value("speed", 0.0f);
  // The default depends on the direction, so l.reverse has to be set before this.
  l.approach = j.value("approach", l.reverse ? 2.2f : 2.5f);
  for (const json& v : j.value("via", json::array())) {
    Via via;
    // A way point is either an object such as {"ahead": 3, "r": 4}, a distance along the car's
    // movement, or an array [x, z] with an optional radius third.
    if (v.is_object()) {
      via.ahead = true;
      via.at = {v.at("ahead").get<float>(), 0.0f};
      via.radius = v.value("r", 0.0f);
    } else {
      via.at = vec2(v, c);
      via.radius = v.size() > 2 ? v[2].get<float>() : 0.0f;
    }
    l.via.push_back(via);
  }
  const json& to = j.at("to");
  if (to.is_string()) {
    if (to.get<std::string>() != "park") c.fail("'to' is \"park\" or [x, z]");
    l.toPark = true;
  } else {
    l.end = vec2(to, c);
  }
  return l;
}

void sectors(Track& t, const json& list, const Context& c) {
  for (const json& s : list) {
    int start = s.at("start").get<int>(), end = s.at("end").get<int>();
    // Numbers count from 1 and a sector spans at least two zones. In a track of three zones, start
    // 1 and end 3 mark zones[0] and zones[2]; end 4 is refused.
    if (start < 1 || end <= start || end > static_cast<int>(t.zones.size())) c.fail("a sector runs from one zone to a later one");
    Zone& z = t.zones[start - 1];
    z.sectionTimeType = 1;
    for (int i = 0; i < 3; ++i) z.times[i] = s.at("time").at(i).get<float>();
    t.zones[end - 1].sectionTimeType = 2;
  }
}

}  // namespace

// The zone's origin lies midway between its two points, so each is half their spacing away: car
// points at z 2.0 and -1.6 give 1.8 here and -1.8 in zoneRear().
Vector3 Track::zoneFront(const CarGeometry& car) {
  return {car.frontPoint.x, car.frontPoint.y, (car.frontPoint.z - car.rearPoint.z) * 0.5f};
}

Vector3 Track::zoneRear(const CarGeometry& car) {
  return {car.rearPoint.x, car.rearPoint.y, -(car.frontPoint.z - car.rearPoint.z) * 0.5f};
}

// Moves the root back by the middle of the car's two points. With points at z 2.0 and -1.6 the
// offset is 0.2, and the front point lands at -0.2 + 2.0 = 1.8, where zoneFront() has it.
Pose Track::parkedRoot(const Zone& zone, const CarGeometry& car) {
  Vector2 h = directionOf(zone.pose.yaw);
  float offset = (car.frontPoint.z + car.rearPoint.z) * 0.5f;
  Pose p = zone.pose;
  p.position = zone.pose.position - Vector3{h.x, 0.0f, h.y} * offset;
  return p;
}

Track Track::fromJson(const json& j, const Building& b, const CarGeometry& car) {
  Track t;
  t.name = j.value("name", "");
  Context c{"track '" + t.name + "'"};
  try {
    t.start = pose(j.at("start"), b, {c.where + ".start"});
    for (const json& z : j.at("zones")) {
      Zone zone = z.contains("park") ? parkZone(z, b, car, c) : gateZone(z, b, c);
      // Ids follow the record's order from 1, which leaves 0 free for route stops outside parking
      // zones.
      zone.id = static_cast<int>(t.zones.size()) + 1;
      t.zones.push_back(zone);
    }
    sectors(t, j.value("sectors", json::array()), c);
    for (const json& k : j.value("cones", json::array())) t.cones.push_back(pose(k, b, c));
    for (const json& h : j.value("hints", json::array())) {
      t.hints.push_back({pose(h, b, c), h.value("from", 1), h.value("until", 20)});
    }
    for (const json& k : j.value("cards", json::array())) {
      if (!k.contains("id") || !k.at("id").is_number_integer()) c.fail("a card without its number \"id\"");
      t.cards.push_back({pose(k, b, c), k.at("id").get<int>()});
    }
    for (const json& p : j.value("parked", json::array())) {
      ParkedCar pc{p.at("bay").get<std::string>(), p.at("prefab").get<std::string>(), p.value("out", false)};
      if (!b.findBay(pc.bay)) c.fail("no bay '" + pc.bay + "'");
      t.parked.push_back(pc);
    }
    for (const json& l : j.at("route")) t.legs.push_back(leg(l, c));
    t.traffic = TrafficChain::read(j, b, c.where);
    // r is the right-hand side of the heading: (0, 1) gives (1, 0). A start at the origin facing
    // +z thus puts the camera at (4, 2.6, -6.5), looking at (0, 0.6, 4).
    Vector2 h = directionOf(t.start.yaw), r{h.y, -h.x};
    Vector3 h3{h.x, 0.0f, h.y}, r3{r.x, 0.0f, r.y};
    t.shotCamera = t.start.position - h3 * 6.5f + r3 * 4.0f + Vector3{0.0f, 2.6f, 0.0f};
    t.shotTarget = t.start.position + h3 * 4.0f + Vector3{0.0f, 0.6f, 0.0f};
    if (j.contains("shot")) {
      t.shotCamera = vec3(j["shot"].at("camera"), c);
      t.shotTarget = vec3(j["shot"].at("target"), c);
    }
  } catch (const json::exception& e) {
    c.fail(e.what());
  }
  return t;
}

}  // namespace scene_gen
