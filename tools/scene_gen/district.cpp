#include "tools/scene_gen/district.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace scene_gen {
namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw std::runtime_error("district." + where + ": " + what);
}

float number(const json& j, const std::string& where) {
  if (!j.is_number()) fail(where, "expected a number");
  return j.get<float>();
}

float numberOr(const json& j, const char* key, float fallback, const std::string& where) {
  return j.contains(key) ? number(j.at(key), where + "." + key) : fallback;
}

Vector2 vec2(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 2) fail(where, "expected [x, z]");
  return {number(j[0], where), number(j[1], where)};
}

Area area(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 4) fail(where, "expected [x0, z0, x1, z1]");
  Area a{number(j[0], where), number(j[1], where), number(j[2], where), number(j[3], where)};
  if (a.x1 <= a.x0 || a.z1 <= a.z0) fail(where, "an area must have x0 < x1 and z0 < z1");
  return a;
}

Vector2 axis(const json& j, const std::string& where) {
  std::string s = j.is_string() ? j.get<std::string>() : "";
  if (s == "+x") return {1, 0};
  if (s == "-x") return {-1, 0};
  if (s == "+z") return {0, 1};
  if (s == "-z") return {0, -1};
  fail(where, "expected one of \"+x\", \"-x\", \"+z\", \"-z\"");
}

template <class F>
void each(const json& source, const char* key, F&& read) {
  if (!source.contains(key)) return;
  const json& list = source.at(key);
  if (!list.is_array()) fail(key, "expected an array");
  for (size_t i = 0; i < list.size(); ++i) read(list[i], std::string(key) + "[" + std::to_string(i) + "]");
}

// One letter a lamp: P lit, O off, B blinking at once, R blinking after a random delay, E after
// the lamp's explicit delay.
StreetLamp lampOf(char mode, const std::string& where) {
  StreetLamp l;
  switch (mode) {
    case 'P': l.option = "Permanent", l.jumpIn = "Instant"; break;
    case 'O': l.option = "Off", l.jumpIn = "Instant"; break;
    case 'B': l.option = "Blink", l.jumpIn = "Instant"; break;
    case 'R': l.option = "Blink", l.jumpIn = "Randomized"; break;
    case 'E': l.option = "Blink", l.jumpIn = "Explicit"; break;
    default: fail(where, std::string("unknown lamp mode '") + mode + "' (P, O, B, R or E)");
  }
  return l;
}

}  // namespace

void District::addLampPosts(json& source) {
  json& lamps = source["lamps"];
  if (!lamps.is_array()) lamps = json::array();
  for (const json& group : source.value("streetLamps", json::array())) {
    std::string kind = group.value("hanging", false) ? "ceiling" : "post";
    lamps.push_back({{"kind", kind}, {"level", group.value("level", "street")}, {"at", group.at("at")},
                     {"yaw", group.value("yaw", 0.0)}, {"fixtureOnly", true}});
  }
}

District District::fromJson(const json& s, const Building& streets) {
  District d;
  if (s.contains("water")) {
    const json& w = s.at("water");
    d.waterLevel_ = numberOr(w, "level", -1.4f, "water");
    d.flowingSpeed_ = numberOr(w, "flowingSpeed", -0.05f, "water");
    each(w, "areas", [&](const json& j, const std::string& at) { d.water_.push_back(area(j, "water." + at)); });
  }
  each(s, "facades", [&](const json& j, const std::string& w) {
    Facade f;
    f.from = vec2(j.at("from"), w + ".from");
    f.to = vec2(j.at("to"), w + ".to");
    if (f.from.x != f.to.x && f.from.y != f.to.y) fail(w, "house fronts run along x or along z");
    f.face = axis(j.at("face"), w + ".face");
    f.base = numberOr(j, "base", 0.0f, w);
    f.height = numberOr(j, "height", 9.0f, w);
    f.material = j.value("material", "brick");
    d.facades_.push_back(f);
  });
  each(s, "viaducts", [&](const json& j, const std::string& w) {
    Viaduct v;
    v.area = area(j.at("rect"), w + ".rect");
    v.underside = numberOr(j, "underside", 5.2f, w);
    v.thickness = numberOr(j, "thickness", 1.0f, w);
    v.pierSize = numberOr(j, "pierSize", 1.2f, w);
    for (const json& p : j.value("piers", json::array())) v.piers.push_back(vec2(p, w + ".piers"));
    d.viaducts_.push_back(v);
  });
  each(s, "tunnels", [&](const json& j, const std::string& w) {
    d.tunnels_.push_back({area(j.at("rect"), w + ".rect"), numberOr(j, "height", 4.4f, w), numberOr(j, "thickness", 1.2f, w)});
  });
  each(s, "streetLamps", [&](const json& j, const std::string& w) {
    bool hanging = j.value("hanging", false);
    std::string pattern = j.value("pattern", "P");
    if (pattern.empty()) fail(w, "an empty pattern");
    float height = numberOr(j, "height", hanging ? streets.clearHeight() - 0.25f : 4.95f, w);
    float base = streets.level(j.value("level", "street"));
    const json& at = j.at("at");
    for (size_t i = 0; i < at.size(); ++i) {
      StreetLamp l = lampOf(pattern[i % pattern.size()], w + ".pattern");
      Vector2 p = vec2(at[i], w + ".at");
      l.head = {p.x, base + height, p.y};
      l.hanging = hanging;
      // Neighbours keep out of step: each explicit delay a little longer than the last.
      l.explicitTime = 0.35f + 0.45f * static_cast<float>(i % 5);
      l.playbackSpeed = numberOr(j, "speed", 1.0f, w);
      d.lamps_.push_back(l);
    }
  });
  return d;
}

std::string District::roofOver(float x, float z) const {
  for (const Tunnel& t : tunnels_) {
    if (t.area.contains(x, z)) return "the tunnel";
  }
  for (const Viaduct& v : viaducts_) {
    if (v.area.contains(x, z)) return "the viaduct";
  }
  return "";
}

}  // namespace scene_gen
