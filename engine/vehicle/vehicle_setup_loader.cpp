#include "engine/vehicle/vehicle_setup_loader.h"

#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "engine/core/log.h"
#include "engine/scene/resources.h"

namespace engine::vehicle {
namespace {

using nlohmann::json;

// Reads the members of one JSON object into fields, reporting what does not fit.
class Reader {
 public:
  Reader(const json& object, std::string origin, std::string path)
      : object_(object), origin_(std::move(origin)), path_(std::move(path)) {}

  void read(const char* key, float& out) {
    if (const json* v = find(key)) v->is_number() ? void(out = v->get<float>()) : wrong(key, "a number");
  }
  void read(const char* key, bool& out) {
    if (const json* v = find(key)) v->is_boolean() ? void(out = v->get<bool>()) : wrong(key, "true or false");
  }
  void read(const char* key, int& out) {
    if (const json* v = find(key)) v->is_number_integer() ? void(out = v->get<int>()) : wrong(key, "a whole number");
  }
  void read(const char* key, std::string& out) {
    if (const json* v = find(key)) v->is_string() ? void(out = v->get<std::string>()) : wrong(key, "a text");
  }
  void read(const char* key, core::Vector3& out) {
    const json* v = find(key);
    if (!v) return;
    if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() || !(*v)[2].is_number()) {
      return wrong(key, "three numbers");
    }
    out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
  }
  void read(const char* key, std::vector<float>& out) {
    const json* v = find(key);
    if (!v) return;
    std::vector<float> values;
    for (const json& e : v->is_array() ? *v : json::array()) {
      if (!e.is_number()) return wrong(key, "a list of numbers");
      values.push_back(e.get<float>());
    }
    if (!v->is_array() || values.size() < 3) return wrong(key, "a list of at least three numbers");
    out = std::move(values);
  }
  // [[x, y], ...]: a smooth curve through the points.
  void read(const char* key, core::AnimationCurve& out) {
    const json* v = find(key);
    if (!v) return;
    std::vector<core::Keyframe> keys;
    for (const json& e : v->is_array() ? *v : json::array()) {
      if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_number()) return wrong(key, "a list of [x, y] points");
      keys.push_back({e[0].get<float>(), e[1].get<float>(), 0.0f, 0.0f});
    }
    if (keys.size() < 2) return wrong(key, "at least two [x, y] points");
    out = smooth(std::move(keys));
  }
  Reader child(const char* key) {
    const json* v = find(key);
    if (v && !v->is_object()) wrong(key, "an object");
    return Reader(v && v->is_object() ? *v : empty(), origin_, path_ + key + ".");
  }
  // Reports members that none of `known` names.
  void expect(std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object_.items()) {
      bool ok = false;
      for (std::string_view k : known) ok = ok || k == key;
      if (!ok) core::Log::warning("[Vehicle]: " + origin_ + ": unknown field \"" + path_ + key + "\"");
    }
  }

 private:
  static const json& empty() {
    static const json e = json::object();
    return e;
  }
  const json* find(const char* key) const {
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  void wrong(const char* key, const char* want) {
    core::Log::error("[Vehicle]: " + origin_ + ": \"" + path_ + key + "\" must be " + want + "; the default stays");
  }
  // Tangents from the neighbouring points, so that the curve passes through them smoothly.
  static core::AnimationCurve smooth(std::vector<core::Keyframe> keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
      const core::Keyframe& a = keys[i == 0 ? 0 : i - 1];
      const core::Keyframe& b = keys[i + 1 == keys.size() ? i : i + 1];
      float slope = b.time != a.time ? (b.value - a.value) / (b.time - a.time) : 0.0f;
      keys[i].inTangent = keys[i].outTangent = slope;
    }
    return core::AnimationCurve(std::move(keys));
  }

  const json& object_;
  std::string origin_;
  std::string path_;
};

void readBody(Reader r, VehicleSetup::Body& b) {
  r.expect({"mass", "length", "width", "height", "groundClearance", "frontOverhang", "centerOfMass",
            "dragCoefficient", "frontalArea"});
  r.read("mass", b.mass);
  r.read("length", b.length);
  r.read("width", b.width);
  r.read("height", b.height);
  r.read("groundClearance", b.groundClearance);
  r.read("frontOverhang", b.frontOverhang);
  r.read("centerOfMass", b.centerOfMass);
  r.read("dragCoefficient", b.dragCoefficient);
  r.read("frontalArea", b.frontalArea);
}

void readAxle(Reader r, VehicleSetup::Axle& a) {
  r.expect({"track", "powered", "maxSteerAngle", "brakeTorque", "handbrakeTorque"});
  r.read("track", a.track);
  r.read("powered", a.powered);
  r.read("maxSteerAngle", a.maxSteerAngle);
  r.read("brakeTorque", a.brakeTorque);
  r.read("handbrakeTorque", a.handbrakeTorque);
}

void readWheel(Reader r, VehicleSetup::Wheel& w) {
  r.expect({"radius", "width", "mass", "suspensionTravel", "springRate", "damperRate", "grip",
            "longitudinalStiffness", "lateralStiffness", "rollingResistance"});
  r.read("radius", w.radius);
  r.read("width", w.width);
  r.read("mass", w.mass);
  r.read("suspensionTravel", w.suspensionTravel);
  r.read("springRate", w.springRate);
  r.read("damperRate", w.damperRate);
  r.read("grip", w.grip);
  r.read("longitudinalStiffness", w.longitudinalStiffness);
  r.read("lateralStiffness", w.lateralStiffness);
  r.read("rollingResistance", w.rollingResistance);
}

void readEngine(Reader r, VehicleSetup::Engine& e) {
  r.expect({"idleRpm", "maxRpm", "maxTorque", "torqueCurve", "inertia", "frictionTorque"});
  r.read("idleRpm", e.idleRpm);
  r.read("maxRpm", e.maxRpm);
  r.read("maxTorque", e.maxTorque);
  r.read("torqueCurve", e.torqueCurve);
  r.read("inertia", e.inertia);
  r.read("frictionTorque", e.frictionTorque);
}

void readTransmission(Reader r, VehicleSetup::Transmission& t) {
  r.expect({"gears", "finalDrive", "efficiency", "automatic", "autoReverse", "shiftUpRpm", "shiftDownRpm",
            "shiftTime", "clutchEngageRpm", "startGear"});
  r.read("gears", t.gears);
  r.read("finalDrive", t.finalDrive);
  r.read("efficiency", t.efficiency);
  r.read("automatic", t.automatic);
  r.read("autoReverse", t.autoReverse);
  r.read("shiftUpRpm", t.shiftUpRpm);
  r.read("shiftDownRpm", t.shiftDownRpm);
  r.read("shiftTime", t.shiftTime);
  r.read("clutchEngageRpm", t.clutchEngageRpm);
  r.read("startGear", t.startGear);
}

void readSteering(Reader r, VehicleSetup::Steering& s) {
  r.expect({"steerSpeed", "returnSpeed", "speedFalloff", "highSpeed", "highSpeedLock"});
  r.read("steerSpeed", s.steerSpeed);
  r.read("returnSpeed", s.returnSpeed);
  r.read("speedFalloff", s.speedFalloff);
  r.read("highSpeed", s.highSpeed);
  r.read("highSpeedLock", s.highSpeedLock);
}

}  // namespace

std::shared_ptr<VehicleSetup> VehicleSetupLoader::parse(const std::string& text, const std::string& origin) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    core::Log::error("[Vehicle]: " + origin + " is not a JSON object");
    return nullptr;
  }
  auto setup = std::make_shared<VehicleSetup>();
  Reader r(doc, origin, "");
  r.expect({"class", "body", "wheelbase", "axles", "wheel", "engine", "transmission", "steering"});
  r.read("class", setup->carClass);
  r.read("wheelbase", setup->wheelbase);
  readBody(r.child("body"), setup->body);
  Reader axles = r.child("axles");
  axles.expect({"front", "rear"});
  readAxle(axles.child("front"), setup->front);
  readAxle(axles.child("rear"), setup->rear);
  readWheel(r.child("wheel"), setup->wheel);
  readEngine(r.child("engine"), setup->engine);
  readTransmission(r.child("transmission"), setup->transmission);
  readSteering(r.child("steering"), setup->steering);
  return setup;
}

void VehicleSetupLoader::registerLoader() {
  scene::Resources::registerLoader(
      VehicleSetup::kAssetKind, {".json"},
      [](const std::filesystem::path& file, const std::string& path) -> std::shared_ptr<core::Asset> {
        std::ifstream in(file);
        if (!in) {
          core::Log::error("[Vehicle]: " + file.string() + " cannot be read");
          return nullptr;
        }
        std::stringstream text;
        text << in.rdbuf();
        return parse(text.str(), path);
      });
}

}  // namespace engine::vehicle
