/*
 * Assembles the JSON tree of a player car: a root named after the design, below it the object
 * "Car" with its components, and below that the body, wheels, marker points, lights, smoke and
 * shadow. The parts find each other by text alone, either a path such as "Car/Lights/brake" or a
 * sound id such as "#snd_idle", so renaming an object here means renaming it in the component that
 * refers to it. The glow table drives the lamp objects, while the behaviour component lists the
 * same sprites again by counting lamps in the layout.
 */
#include "tools/mesh_gen/car_prefab.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "tools/mesh_gen/prefab_json.h"

namespace mesh_gen {
namespace {

using nlohmann::json;
using prefab_json::arr;
using prefab_json::kChassisLayer;
using prefab_json::meshComponents;
using prefab_json::num;
using prefab_json::object;

constexpr const char* kMaterials = "Materials/Cars/";
// Sprites and lit covers stand this far in front of the lamp they belong to.
constexpr float kGlowLift = 0.04f;


std::string material(const std::string& name) { return kMaterials + name; }


// One light of the car. An empty side takes the lamps of both sides; a set one keeps those whose
// side matches, -1 for left and 1 for right.
struct GlowLook {
  const char* lamp;  // the lit mesh and the light's object
  LampKind kind;
  std::optional<int> side;
  std::vector<bool> ends;  // front (false) and rear (true) faces that carry it
  engine::core::Color color;
  float size;
};

// The order here is the order of the children under "Lights". behavior() states the kinds, faces
// and sides a second time for its counts, so a change to a row's lamp, ends or side has to be made
// there too.
const std::vector<GlowLook>& glowLooks() {
  static const std::vector<GlowLook> looks{
      {"brake", LampKind::Brake, std::nullopt, {true}, {1.0f, 0.12f, 0.08f, 1.0f}, 0.55f},
      {"reverse", LampKind::Reverse, std::nullopt, {true}, {1.0f, 1.0f, 0.95f, 1.0f}, 0.45f},
      {"indicator_left", LampKind::Indicator, -1, {false, true}, {1.0f, 0.55f, 0.05f, 1.0f}, 0.45f},
      {"indicator_right", LampKind::Indicator, 1, {false, true}, {1.0f, 0.55f, 0.05f, 1.0f}, 0.45f},
      {"head", LampKind::Head, std::nullopt, {false}, {1.0f, 0.95f, 0.8f, 1.0f}, 0.6f}};
  return looks;
}

json glowSprite(const std::string& name, const Vector3& at, bool rear, const GlowLook& look) {
  // Sprites on the rear face are turned half round, so that they look the opposite way to those on
  // the front.
  json o = object(name, at, {0.0f, rear ? 180.0f : 0.0f, 0.0f});
  o["transform"]["scale"] = arr({look.size, look.size, 1.0f});
  json parts = meshComponents(CarPrefab::kGlowMesh, json::array({material("glow")}));
  parts.push_back({{"type", "qxCarGlow"},
                   {"fields",
                    {{"color", json::array({num(look.color.r), num(look.color.g), num(look.color.b), 1.0})},
                     {"handleAs", "Instance"},
                     {"Intensity", {{"changeType", "Fade"}, {"initial", 1.0}, {"changeSpeed", 10.0}}},
                     {"AutoDisabling", {{"DisableType", "Fade"}, {"deviationAnge", 75.0}}},
                     {"Zoom", {{"enable", true}, {"minZoom", 0.6}, {"maxZoom", 1.3}, {"minDist", 2.0}, {"maxDist", 14.0}}}}}});
  o["components"] = parts;
  return o;
}

}  // namespace

CarPrefab::CarPrefab(const CarModel& model) : model_(model), lower_(model.design().name) {
  // The parameter is an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold.
  std::transform(lower_.begin(), lower_.end(), lower_.begin(), [](unsigned char c) { return std::tolower(c); });
}

json CarPrefab::build() const {
  json root = object(model_.design().name);
  // The wrapping root is left out of the paths used by the components, which begin with "Car/".
  root["children"] = json::array({car()});
  return root;
}

json CarPrefab::car() const {
  const auto& s = model_.design().setup;
  json o = object("Car");
  o["layer"] = kChassisLayer;
  json parts = json::array();
  parts.push_back({{"type", "Rigidbody"}, {"fields", {{"mass", num(s.body.mass)}, {"interpolation", "Interpolate"}}}});
  parts.push_back({{"type", "Drivetrain"}});
  parts.push_back({{"type", "Axles"},
                   {"fields",
                    {{"frontAxle", {{"leftWheel", "Car/WheelFL"}, {"rightWheel", "Car/WheelFR"}}},
                     {"rearAxle", {{"leftWheel", "Car/WheelRL"}, {"rightWheel", "Car/WheelRR"}}}}}});
  // The same resource name from which the generator reads a tuning, so the design's name has to
  // match a file in that folder.
  parts.push_back({{"type", "CarDynamics"}, {"fields", {{"setup", "Vehicles/" + model_.design().name}, {"controller", "mobile"}}}});
  parts.push_back({{"type", "AxisCarController"}});
  parts.push_back({{"type", "InputSwitch"}});
  parts.push_back({{"type", "MobileCarController"},
                   {"fields", {{"steeringWheel", {{"texture", "Interface/steering_wheel_HD"}}}}}});
  parts.push_back(behavior());
  parts.push_back(sound());
  // Each sound source becomes a component of "Car" itself, next to the sound controller that
  // refers to it by id.
  for (const json& source : audioSources()) parts.push_back(source);
  o["components"] = parts;
  json children = json::array({body()});
  // The index follows CarLayout::Wheel: front left, front right, rear left, rear right.
  for (int i = 0; i < 4; ++i) children.push_back(wheel(i));
  for (const json& p : points()) children.push_back(p);
  children.push_back(lights());
  children.push_back(smoke("smoke_RL", CarLayout::kRearLeft));
  children.push_back(smoke("smoke_RR", CarLayout::kRearRight));
  children.push_back(shadow());
  o["children"] = children;
  return o;
}

json CarPrefab::body() const {
  // Only the paint differs from car to car: a design named "Common" gets
  // "Materials/Cars/paint_common", while glass, trim and lamps are shared. The order of the list
  // matters, as materials are matched to the mesh by position.
  return prefab_json::carBody(model_, json::array({material("paint_" + lower_), material("glass"), material("trim"),
                                                   material("lamps")}));
}

json CarPrefab::wheel(int index) const {
  return prefab_json::carWheel(model_, index, json::array({material("tyre"), material("rim")}));
}

json CarPrefab::points() const {
  const CarLayout& l = model_.layout();
  // The camera at the tail is turned half round to look backwards; the other points keep the car's
  // own direction.
  return json::array({object("point_frontal", l.frontPoint()), object("point_rear", l.rearPoint()),
                      object("camTarget", l.camTarget()), object("camNearFront", l.bonnetCamera()),
                      object("camNearRear", l.tailCamera(), {0.0f, 180.0f, 0.0f}),
                      object("topViewTarget", l.topViewTarget())});
}

json CarPrefab::lights() const {
  json children = json::array();
  // The head light's covers start out visible, the others hidden.
  for (const GlowLook& look : glowLooks()) children.push_back(lamp(look.lamp, look.kind == LampKind::Head));
  json o = object("Lights");
  o["children"] = children;
  return o;
}

// A light: its lit covers (drawn only while it is on, except the head lights) and a glow sprite
// in front of every lamp it has.
json CarPrefab::lamp(const std::string& name, bool lit) const {
  // The name must be one from the glow table, as lights() ensures by passing the table's own
  // entries; with any other name look would stay null and the loop below would dereference it.
  const GlowLook* look = nullptr;
  for (const GlowLook& g : glowLooks()) {
    if (name == g.lamp) look = &g;
  }
  json o = object(name);
  // The name doubles as the mesh suffix, so "brake" picks up the cover written for the model's lit
  // lamp of that name.
  o["components"] = meshComponents(model_.meshPath(name), json::array({material("lamp_lit")}), lit);
  json sprites = json::array();
  // Numbering runs on across both faces and starts at 1. With one indicator on each corner, the
  // left light gets indicator_left_glow_1 at the front and indicator_left_glow_2 at the rear.
  // behavior() builds the same names, so the scheme must stay without gaps.
  int n = 0;
  for (bool rear : look->ends) {
    for (const CarLayout::LampRect& r : model_.layout().lamps(look->kind, rear)) {
      if (look->side && r.side != *look->side) continue;
      // Since z points forward, lifting a sprite off the rear face means moving it towards
      // negative z.
      Vector3 at = r.center + Vector3{0.0f, 0.0f, rear ? -kGlowLift : kGlowLift};
      sprites.push_back(glowSprite(name + "_glow_" + std::to_string(++n), at, rear, *look));
    }
  }
  o["children"] = sprites;
  return o;
}

json CarPrefab::smoke(const std::string& name, int wheel) const {
  Vector3 hub = model_.layout().hubs()[static_cast<size_t>(wheel)];
  // Just above the ground and a little behind the hub: with a wheel radius of 0.3 and a hub at z
  // -1.3 the smoke rises at z -1.48.
  json o = object(name, {hub.x, 0.1f, hub.z - model_.design().setup.wheel.radius * 0.6f}, {-90.0f, 0.0f, 0.0f});
  // The system plays from the start but with emission off, so no smoke appears until emission is
  // enabled. The two objects are named to CarBehavior in its skidSmoke fields.
  o["components"] = json::array(
      {{{"type", "ParticleSystem"},
        {"fields",
         {{"playOnAwake", true},
          {"emissionRate", 5.0},
          {"enableEmission", false},
          {"startSpeed", 0.8},
          {"startSize", 0.5},
          {"endSize", 2.2},
          {"startLifetime", 1.6},
          {"startColor", json::array({0.85, 0.85, 0.85, 0.55})},
          {"endColor", json::array({0.9, 0.9, 0.9, 0.0})},
          {"gravityModifier", -0.04},
          {"shapeAngle", 25.0},
          {"shapeRadius", 0.1},
          {"maxParticles", 60},
          {"simulateInWorldSpace", true},
          {"material", material("smoke")}}}}});
  return o;
}

json CarPrefab::shadow() const {
  const auto& s = model_.design().setup;
  float front = model_.layout().frontZ(), back = model_.layout().rearZ();
  // Centred between the bumpers rather than on the origin, because the overhangs may differ in
  // length. It lies 5 cm above the ground.
  json o = object("shadow", {0.0f, 0.05f, (front + back) * 0.5f});
  // Larger than the car so that the soft blob reaches past its outline: a car 1.7 m wide and 4 m
  // long gets scales of 3.06 and 5.8.
  o["transform"]["scale"] = arr({s.body.width * 1.8f, 1.0f, (front - back) * 1.45f});
  o["components"] = meshComponents(kShadowMesh, json::array({material("shadow")}));
  return o;
}

json CarPrefab::behavior() const {
  // Lists the sprite paths of one light, numbered from 1 as lamp() numbers them; a count of 0
  // gives an empty list.
  auto glows = [](const std::string& light, int count) {
    json list = json::array();
    for (int i = 1; i <= count; ++i) list.push_back("Car/Lights/" + light + "/" + light + "_glow_" + std::to_string(i));
    return list;
  };
  // Counts with the same face and side test that lamp() uses, so there are as many paths as
  // sprites. A lamp whose design has no width or height was never placed in the layout and drops
  // out of both.
  auto countOf = [this](LampKind kind, bool front, bool rear, std::optional<int> side) {
    int n = 0;
    for (bool r : {false, true}) {
      // r is true for the rear face; a face the caller did not ask for is passed over.
      if ((r && !rear) || (!r && !front)) continue;
      for (const auto& l : model_.layout().lamps(kind, r)) n += (!side || l.side == *side) ? 1 : 0;
    }
    return n;
  };
  json lightFx{{"brakeLights", "Car/Lights/brake"},
               {"brakeGlow", glows("brake", countOf(LampKind::Brake, false, true, std::nullopt))},
               {"reverseLights", "Car/Lights/reverse"},
               {"reverseGlow", glows("reverse", countOf(LampKind::Reverse, false, true, std::nullopt))},
               {"blinkerLeft", "Car/Lights/indicator_left"},
               {"blinkerLeftGlow", glows("indicator_left", countOf(LampKind::Indicator, true, true, -1))},
               {"blinkerRight", "Car/Lights/indicator_right"},
               {"blinkerRightGlow", glows("indicator_right", countOf(LampKind::Indicator, true, true, 1))},
               {"headlights", "Car/Lights/head"},
               {"headlightGlow", glows("head", countOf(LampKind::Head, true, false, std::nullopt))},
               {"shadow", "Car/shadow"},
               {"shadowDepth", 0.03}};
  // Profile A holds the gentle car park profiles and is the one in use at first; profile B holds
  // those for the open road.
  json assistance{{"useMode", "ProfileA"}, {"gearProfileA", gearProfiles(false)}, {"gearProfileB", gearProfiles(true)}};
  json smoke{{"minSlipTime", 0.6}, {"RearLeft", "Car/smoke_RL"}, {"RearRight", "Car/smoke_RR"}};
  return {{"type", "CarBehavior"}, {"fields", {{"driveAssistance", assistance}, {"skidSmoke", smoke}, {"lightFx", lightFx}}}};
}

// One profile per entry of the gear table. In the car park the car creeps: early shifts and a
// throttle that eases off as the engine winds up; on the open roads of the second theme it
// pulls through the range.
json CarPrefab::gearProfiles(bool openRoad) const {
  const auto& t = model_.design().setup.transmission;
  const auto& e = model_.design().setup.engine;
  json list = json::array();
  for (size_t i = 0; i < t.gears.size(); ++i) {
    // The gear table starts with reverse and neutral, so index 2 is "gear 1".
    std::string name = i == 0 ? "reverse" : i == 1 ? "neutral" : "gear " + std::to_string(i - 1);
    // Idling at 800 and revving to 6000, the car park shifts up at 800 + 0.45 * 5200 = 3140 and
    // down at 1580. The minimum keeps a tuning's own shift point when that is lower still.
    float up = openRoad ? t.shiftUpRpm : std::min(t.shiftUpRpm, e.idleRpm + 0.45f * (e.maxRpm - e.idleRpm));
    float down = openRoad ? t.shiftDownRpm : std::min(t.shiftDownRpm, e.idleRpm + 0.15f * (e.maxRpm - e.idleRpm));
    json curve = openRoad ? json{{"keys", json::array({json::array({0, 0.95}), json::array({1, 0.85})})}}
                          : json{{"keys", json::array({json::array({0, 0.7}), json::array({1, 0.4})})}};
    // Reverse replaces whichever curve was chosen above, so it is equally gentle in both profiles.
    if (i == 0) curve = json{{"keys", json::array({json::array({0, 0.6}), json::array({1, 0.35})})}};
    list.push_back({{"name", name}, {"shiftDownRpm", num(down)}, {"shiftUpRpm", num(up)}, {"accelCurve", curve}});
  }
  return list;
}

json CarPrefab::sound() const {
  auto audio = [](const char* id, const char* clip, float volume, float pitch) {
    return json{{"source", std::string("#") + id}, {"clip", std::string("Sounds/") + clip}, {"volume", volume}, {"pitch", pitch}};
  };
  json all = json::array();
  // The starter and the blinker sounds are not in this list, though they have sources of their
  // own.
  for (const char* id : {"snd_throttle", "snd_idle", "snd_brake", "snd_brake_split", "snd_skid", "snd_crash_fast",
                         "snd_crash_slow", "snd_scrape", "snd_wind"}) {
    all.push_back(std::string("#") + id);
  }
  // Each "#" id must exist in audioSources(). The clip, volume and pitch come with the entry here,
  // except for the blinker, which names bare sources.
  return {{"type", "CarSoundController"},
          {"fields",
           {{"Throttle", audio("snd_throttle", "engine_throttle_loop", 0.8f, 1.0f)},
            {"loudThrottle", true},
            {"loudThrottleMinVolume", 0.35},
            {"Idle", audio("snd_idle", "engine_idle_loop", 0.6f, 1.0f)},
            {"StartEngine", audio("snd_start", "engine_start", 0.9f, 1.0f)},
            {"Brake", audio("snd_brake", "brake_loop", 0.5f, 1.0f)},
            {"BrakeSplitFx", audio("snd_brake_split", "brake_squeal", 0.6f, 1.0f)},
            {"Skid", audio("snd_skid", "skid_loop", 0.7f, 1.0f)},
            {"CrashFast", audio("snd_crash_fast", "crash_fast", 1.0f, 1.0f)},
            {"CrashSlow", audio("snd_crash_slow", "crash_slow", 0.8f, 1.0f)},
            {"Scrape", audio("snd_scrape", "scrape_loop", 0.7f, 1.0f)},
            {"Wind", audio("snd_wind", "wind_loop", 0.4f, 1.0f)},
            {"blinker", {{"On", "#snd_blink_on"}, {"Off", "#snd_blink_off"}, {"Loop", "#snd_blink_loop"}}},
            {"allSources", all}}}};
}

json CarPrefab::audioSources() const {
  // A null clip leaves the field out of the source, for those whose clip is named in sound(). The
  // blinker sources carry their own, because sound() gives them none.
  struct Source {
    const char* id;
    const char* clip;
    bool loop;
  };
  static const Source sources[] = {{"snd_throttle", nullptr, true},   {"snd_idle", nullptr, true},
                                   {"snd_start", nullptr, false},     {"snd_brake", nullptr, true},
                                   {"snd_brake_split", nullptr, false}, {"snd_skid", nullptr, true},
                                   {"snd_crash_fast", nullptr, false}, {"snd_crash_slow", nullptr, false},
                                   {"snd_scrape", nullptr, true},     {"snd_wind", nullptr, true},
                                   {"snd_blink_on", "blinker_on", false}, {"snd_blink_off", "blinker_off", false},
                                   {"snd_blink_loop", "blinker_loop", true}};
  json out = json::array();
  for (const Source& s : sources) {
    // Nothing plays by itself when the car appears; the loop flag only says what happens once a
    // source is started.
    json fields{{"loop", s.loop}, {"playOnAwake", false}, {"spatialBlend", 0.0}};
    if (s.clip) fields["clip"] = std::string("Sounds/") + s.clip;
    out.push_back({{"type", "AudioSource"}, {"id", s.id}, {"fields", fields}});
  }
  return out;
}

}  // namespace mesh_gen
