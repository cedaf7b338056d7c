/*
 * Builds the JSON of one traffic car's prefab from its car model. build() puts the single child
 * "Car" under a root, and car() gathers the components and the child objects. These parts find one
 * another by text alone: components() names objects by paths starting with "Car/" and sound
 * sources by "#" and their id, while the functions for the children give out those names and ids.
 * A name changed on one side must change on the other. The police flag guards both sides, so the
 * siren's references and their targets come and go together.
 */
#include "tools/mesh_gen/traffic_car_prefab.h"

#include <algorithm>

#include "tools/mesh_gen/car_prefab.h"
#include "tools/mesh_gen/prefab_json.h"

namespace mesh_gen {
namespace {

using nlohmann::json;
using prefab_json::arr;
using prefab_json::kChassisLayer;
using prefab_json::meshComponents;
using prefab_json::num;
using prefab_json::object;

// Sprites stand this far out from the body's ends.
constexpr float kGlowLift = 0.06f;


// A glow sprite facing out of the car's end; it shares its light's material, whose tint the
// traffic lights set.
json glow(const std::string& name, const Vector3& at, bool rear, float size, const std::string& material) {
  // The front of the car is its +z end, so a front sprite stays unturned and a rear one takes half
  // a turn about y.
  json o = object(name, at, {0.0f, rear ? 180.0f : 0.0f, 0.0f});
  o["transform"]["scale"] = arr({size, size, 1.0f});
  o["components"] = meshComponents(CarPrefab::kGlowMesh, json::array({material}));
  return o;
}

// The id is what carAudio() and the siren's fields refer to. Nothing plays on waking; the sound
// components start the sources. The blend of 1.0 makes the sound come from the car's place,
// between the two distances.
json source(const std::string& id, const std::string& clip, bool loop, float volume = 1.0f) {
  return {{"type", "AudioSource"},
          {"id", id},
          {"fields",
           {{"clip", "Sounds/" + clip}, {"loop", loop}, {"playOnAwake", false}, {"volume", volume},
            {"spatialBlend", 1.0}, {"minDistance", 4.0}, {"maxDistance", 60.0}}}};
}

// The "#" marks a reference to the source with this id, which sfx() must hold. The volume and
// pitch here belong to the reference; the source keeps its own volume.
json carAudio(const std::string& id, float volume, float pitch) {
  return {{"source", "#" + id}, {"volume", volume}, {"pitch", pitch}};
}

}  // namespace

// The model is held by reference and must outlive this object, as build() reads it anew; the
// strings are the object's own.
TrafficCarPrefab::TrafficCarPrefab(const CarModel& model, std::string name, std::string tuning, std::string material,
                                   bool police)
    : model_(model), name_(std::move(name)), tuning_(std::move(tuning)), material_(std::move(material)), police_(police) {}

json TrafficCarPrefab::build() const {
  json root = object(name_);
  root["children"] = json::array({car()});
  return root;
}

// Puts the car together. The body goes in first so that children[0] can be given its far mesh, and
// the level-of-detail control is added once the loop has collected the paths of the meshes it
// switches.
json TrafficCarPrefab::car() const {
  json o = object("Car");
  o["layer"] = kChassisLayer;
  o["components"] = components();
  const CarLayout& l = model_.layout();
  json children = json::array({body()});
  children[0]["components"].push_back(prefab_json::lodMesh(model_.meshPath("body"), model_.meshPath("body_far")));
  // Paths of the objects that have a near and a far mesh: the body here and four tyres from the
  // loop, five in all.
  json cluster = json::array({"Car/Body"});
  for (int i = 0; i < 4; ++i) {
    json w = wheel(i);
    // Relies on carWheel() nesting the tyre as the first child of the first child, the object that
    // the path "/Model/Tyre" names below. This is a reference into `w`, so the far mesh must be
    // added before `w` is copied into the children.
    json& tyre = w["children"][0]["children"][0];
    tyre["components"].push_back(prefab_json::lodMesh(model_.meshPath("wheel"), model_.meshPath("wheel_far")));
    cluster.push_back(std::string("Car/") + prefab_json::kWheelNames[i] + "/Model/Tyre");
    children.push_back(w);
  }
  o["components"].push_back(prefab_json::npcLodControl(cluster));
  // The aiming point stands on the car's centre line at bonnet height.
  children.push_back(object("navi", {0.0f, 0.6f, (l.frontZ() + l.rearZ()) * 0.5f}));
  children.push_back(sfx());
  children.push_back(lights());
  if (police_) {
    children.push_back(siren());
    children.push_back(sirenButton());
  }
  // Set last, since the assignment copies the list: a child pushed afterwards would not reach the
  // prefab.
  o["children"] = children;
  return o;
}

// The components of "Car" itself. Only the mass comes straight from the design's setup here; the
// handling is named through the tuning file, and the rest is the same for every traffic car.
json TrafficCarPrefab::components() const {
  const auto& s = model_.design().setup;
  json parts = json::array();
  parts.push_back({{"type", "Rigidbody"}, {"fields", {{"mass", num(s.body.mass)}, {"interpolation", "Interpolate"}}}});
  parts.push_back({{"type", "Drivetrain"}});
  // These wheel names are written out by hand and have to agree with prefab_json::kWheelNames,
  // which car() uses for the tyre paths.
  parts.push_back({{"type", "Axles"},
                   {"fields",
                    {{"frontAxle", {{"leftWheel", "Car/WheelFL"}, {"rightWheel", "Car/WheelFR"}}},
                     {"rearAxle", {{"leftWheel", "Car/WheelRL"}, {"rightWheel", "Car/WheelRR"}}}}}});
  parts.push_back({{"type", "CarDynamics"}, {"fields", {{"setup", "Vehicles/" + tuning_}, {"controller", "external"}}}});
  parts.push_back({{"type", "NpcCarController"}});
  // The five sounds refer to sources made in sfx(). Throttle and whine share one clip but have a
  // source each, so that they can run at different pitches, 1.0 and 1.8, at the same time.
  parts.push_back({{"type", "NpcCarSound"},
                   {"fields",
                    {{"Throttle", carAudio("npc_throttle", 0.7f, 1.0f)},
                     {"loudThrottle", true},
                     {"loudThrottleMinVolume", 0.2},
                     {"Idle", carAudio("npc_idle", 0.6f, 1.0f)},
                     {"loudIdle", true},
                     {"loudIdleMinVolume", 0.25},
                     {"Transmission", carAudio("npc_whine", 0.35f, 1.8f)},
                     {"TransmissionInReverseOnly", true},
                     {"StartEngine", carAudio("npc_start", 0.8f, 1.0f)},
                     {"StopEngine", carAudio("npc_stop", 0.8f, 1.0f)},
                     {"engineState", "Off"},
                     {"engineAudios", json::array({"#npc_throttle", "#npc_idle", "#npc_whine"})},
                     {"allAudios", json::array({"#npc_throttle", "#npc_idle", "#npc_whine"})}}}});
  parts.push_back({{"type", "NpcSimpleController"}, {"fields", {{"task", "DriveFwd"}, {"onContact", "HoldBlink"}}}});
  // Ties a light's group under "Lights" to its tint and material. The name must be one that
  // lights() gives out, and the material the same one its sprites carry, or the tint would be set
  // on a material that no sprite shows.
  auto effect = [](const char* light, const char* material, Color color) {
    return json{{"mesh", std::string("Car/Lights/") + light},
                {"glowColor", json::array({num(color.r), num(color.g), num(color.b), 1.0})},
                {"glowSharedMaterial", material}};
  };
  parts.push_back({{"type", "NpcLightFx"},
                   {"fields",
                    {{"Brake", effect("brake", kGlowBrake, {1.0f, 0.15f, 0.1f, 1.0f})},
                     {"Reverse", effect("reverse", kGlowReverse, {1.0f, 1.0f, 0.95f, 1.0f})},
                     {"BlinkerLeft", effect("indicator_left", kGlowIndicator, {1.0f, 0.55f, 0.05f, 1.0f})},
                     {"BlinkerRight", effect("indicator_right", kGlowIndicator, {1.0f, 0.55f, 0.05f, 1.0f})},
                     {"Headlight", effect("head", kGlowHead, {1.0f, 0.95f, 0.8f, 1.0f})},
                     {"IgnationModulation", json::array({json::array({0, 0.2}), json::array({0.4, 1.4}), json::array({1, 1.0})})},
                     {"ShutdownModulation", json::array({json::array({0, 1.0}), json::array({0.5, 0.5}), json::array({1, 0.0})})}}}});
  // The three ids and four paths below exist only on a police car: sfx(), siren() and
  // sirenButton() supply them under the same flag.
  if (police_) {
    parts.push_back({{"type", "PoliceSiren"},
                     {"fields",
                      {{"Off", "#siren_off"},
                       {"Slow", "#siren_slow"},
                       {"Fast", "#siren_fast"},
                       {"LightA", "Car/Siren/LightA"},
                       {"LightB", "Car/Siren/LightB"},
                       {"aniControl", "Car/Siren"},
                       {"Button", "Car/SirenButton"}}}});
  }
  return parts;
}

json TrafficCarPrefab::body() const { return prefab_json::carBody(model_, json::array({material_})); }

// The wheels take the same single material as the body, so the whole car draws from one picture.
json TrafficCarPrefab::wheel(int index) const {
  return prefab_json::carWheel(model_, index, json::array({material_}));
}

// A light: its glow sprites on every lamp of its kind (on the side it names, 0 both); dark until
// the lights switch it on.
json TrafficCarPrefab::light(const std::string& name, int kind, bool rear, int side, const char* material) const {
  // The group is what gets switched, not the sprites: they stay active inside it and show as soon
  // as it does. It is made even if no lamp matches, so that its path in components() still leads
  // somewhere.
  json o = object(name);
  o["active"] = false;
  json sprites = json::array();
  int n = 0;
  for (bool r : {false, true}) {
    // Indicators are taken from both ends, so `rear` has no effect on them; the other kinds use
    // only the end asked for.
    if (r != rear && kind != static_cast<int>(LampKind::Indicator)) continue;
    for (const CarLayout::LampRect& lamp : model_.layout().lamps(static_cast<LampKind>(kind), r)) {
      if (side != 0 && lamp.side != side) continue;
      // Out beyond the body's end, which the bumpers and a sloping tail may pass behind the lamp.
      Vector3 at{lamp.center.x, lamp.center.y, r ? model_.layout().rearZ() - kGlowLift : model_.layout().frontZ() + kGlowLift};
      // The glow is wider than its lamp, within limits: a lamp 0.2 across gives 0.52, one of 0.1
      // would give 0.26 and is raised to 0.35, and one of 0.3 would give 0.78 and is cut to 0.75.
      float size = std::clamp(std::max(lamp.width, lamp.height) * 2.6f, 0.35f, 0.75f);
      // The counter runs on across both ends, so a front and a rear indicator never get the same
      // name.
      sprites.push_back(glow(name + "_glow_" + std::to_string(++n), at, r, size, material));
    }
  }
  o["children"] = sprites;
  return o;
}

// The names are the ones components() looks for under "Car/Lights/". Side -1 is the left and 1 the
// right.
json TrafficCarPrefab::lights() const {
  json o = object("Lights");
  o["children"] = json::array({light("brake", static_cast<int>(LampKind::Brake), true, 0, kGlowBrake),
                               light("reverse", static_cast<int>(LampKind::Reverse), true, 0, kGlowReverse),
                               light("indicator_left", static_cast<int>(LampKind::Indicator), true, -1, kGlowIndicator),
                               light("indicator_right", static_cast<int>(LampKind::Indicator), true, 1, kGlowIndicator),
                               light("head", static_cast<int>(LampKind::Head), false, 0, kGlowHead)});
  return o;
}

json TrafficCarPrefab::sfx() const {
  json o = object("Sfx");
  json parts = json::array({source("npc_throttle", "npc_engine_throttle_loop", true),
                            source("npc_idle", "npc_engine_idle_loop", true),
                            // The gearbox's whine while reversing: the throttle loop, pitched up.
                            source("npc_whine", "npc_engine_throttle_loop", true),
                            source("npc_start", "npc_engine_start", false), source("npc_stop", "npc_engine_stop", false)});
  // Slow and fast loop until stopped; the sound for switching off plays once.
  if (police_) {
    parts.push_back(source("siren_off", "siren_off", false));
    parts.push_back(source("siren_slow", "siren_slow_loop", true));
    parts.push_back(source("siren_fast", "siren_fast_loop", true));
  }
  o["components"] = parts;
  return o;
}

// Two sprites over the light bar, blue to the left and red to the right, turned to the camera.
json TrafficCarPrefab::siren() const {
  const CarDesign& d = model_.design();
  // A negative lightBarAt means that the design gives no place for the bar, and the siren then
  // sits at z = 0.
  float z = d.lightBarAt >= 0.0f ? d.zAt(d.lightBarAt) : 0.0f;
  float y = d.setup.body.height + 0.12f;
  json o = object("Siren", {0.0f, y, z});
  o["components"] = json::array(
      {{{"type", "Animation"},
        {"fields",
         {{"clips", json::array({"Animations/police_siren_slow", "Animations/police_siren_fast"})},
          {"playAutomatically", false}}}}});
  json a = glow("LightA", {-0.32f, 0.0f, 0.0f}, false, 0.9f, "Materials/Traffic/siren_blue");
  json b = glow("LightB", {0.32f, 0.0f, 0.0f}, false, 0.9f, "Materials/Traffic/siren_red");
  // Both lamps start dark, and the animation does not play by itself either, so a police car
  // appears with its siren off.
  a["active"] = false;
  b["active"] = false;
  o["children"] = json::array({a, b});
  return o;
}

json TrafficCarPrefab::sirenButton() const {
  json o = object("SirenButton");
  // Replaces the whole transform, unlike glow(), which changes only the scale. The size on screen
  // is left to the HUD element, whose place is given below.
  o["transform"] = {{"scale", json::array({0, 0, 1})}};
  o["components"] = json::array(
      {{{"type", "ScreenTexture"}},
       {{"type", "HudElement"},
        {"fields",
         {{"texture", {{"LdName", "siren_button_LD"}, {"HdName", "siren_button_HD"}}},
          {"position",
           // under the right camera buttons and above the pedals, clear of both at every size
           {{"anchor", "BottomRight"}, {"x", 0.93}, {"y", 0.48}, {"zOrder", 20}, {"blendMode", "DefaultOutside"},
            {"outsideFactor", 0.3}, {"waitTime", 0}}}}}}});
  return o;
}

}  // namespace mesh_gen
