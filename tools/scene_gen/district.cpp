/*
 * Turns the district's JSON into plain lists of water areas, house fronts, viaducts, tunnels and
 * lamps, and tells which roof covers a ground point. The "streetLamps" groups are read twice:
 * addLampPosts copies them into the "lamps" list, and fromJson expands them into single lamps with
 * their lighting mode. The order matters: addLampPosts changes the source, the Building is then
 * read from it, and fromJson needs that Building for street levels and ceiling height.
 */
#include "tools/scene_gen/district.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tools/scene_gen/source_fields.h"

namespace scene_gen {
namespace {

using nlohmann::json;

using source::area;
using source::axis;
using source::each;
using source::fail;
using source::numberOr;
using source::vec2;

// Where a field of the district's source is, for the messages: "district.facades[3].from".
const std::string kDistrict = "district.";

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
  // A missing list becomes an empty one, while entries already there are kept. Nothing looks for
  // duplicates, so a second call on the same source would add the posts again.
  if (!lamps.is_array()) lamps = json::array();
  for (const json& group : source.value("streetLamps", json::array())) {
    std::string kind = group.value("hanging", false) ? "ceiling" : "post";
    // One entry stands for a whole group: "at" is passed on as the full list of positions. A group
    // without "at" makes this throw.
    lamps.push_back({{"kind", kind}, {"level", group.value("level", "street")}, {"at", group.at("at")},
                     {"yaw", group.value("yaw", 0.0)}, {"fixtureOnly", true}});
  }
}

District District::fromJson(const json& s, const Building& streets) {
  District d;
  if (s.contains("water")) {
    const json& w = s.at("water");
    d.waterLevel_ = numberOr(w, "level", -1.4f, kDistrict + "water");
    d.flowingSpeed_ = numberOr(w, "flowingSpeed", -0.05f, kDistrict + "water");
    each(w, "areas", [&](const json& j, const std::string& at) { d.water_.push_back(area(j, at)); }, kDistrict + "water.");
  }
  each(s, "facades", [&](const json& j, const std::string& w) {
    Facade f;
    f.from = vec2(j.at("from"), w + ".from");
    f.to = vec2(j.at("to"), w + ".to");
    // The y of a Vector2 holds the world's z here. (4, 0) to (4, 12) passes; (0, 0) to (4, 12) is
    // refused.
    if (f.from.x != f.to.x && f.from.y != f.to.y) fail(w, "house fronts run along x or along z");
    f.face = axis(j.at("face"), w + ".face");
    f.base = numberOr(j, "base", 0.0f, w);
    f.height = numberOr(j, "height", 9.0f, w);
    f.material = j.value("material", "brick");
    d.facades_.push_back(f);
  }, kDistrict);
  each(s, "viaducts", [&](const json& j, const std::string& w) {
    Viaduct v;
    v.area = area(j.at("rect"), w + ".rect");
    v.underside = numberOr(j, "underside", 5.2f, w);
    v.thickness = numberOr(j, "thickness", 1.0f, w);
    v.pierSize = numberOr(j, "pierSize", 1.2f, w);
    for (const json& p : j.value("piers", json::array())) v.piers.push_back(vec2(p, w + ".piers"));
    d.viaducts_.push_back(v);
  }, kDistrict);
  each(s, "tunnels", [&](const json& j, const std::string& w) {
    d.tunnels_.push_back({area(j.at("rect"), w + ".rect"), numberOr(j, "height", 4.4f, w), numberOr(j, "thickness", 1.2f, w)});
  }, kDistrict);
  each(s, "streetLamps", [&](const json& j, const std::string& w) {
    bool hanging = j.value("hanging", false);
    std::string pattern = j.value("pattern", "P");
    // The pattern's length is the divisor in the loop below, so it must not be zero.
    if (pattern.empty()) fail(w, "an empty pattern");
    // Measured from the level's floor, not from zero: the default hangs a lamp 0.25 below the
    // clear height and puts a post's head at 4.95.
    float height = numberOr(j, "height", hanging ? streets.clearHeight() - 0.25f : 4.95f, w);
    float base = streets.level(j.value("level", "street"));
    const json& at = j.at("at");
    for (size_t i = 0; i < at.size(); ++i) {
      // The pattern repeats along the group: "PPB" over five positions gives P, P, B, P, P.
      StreetLamp l = lampOf(pattern[i % pattern.size()], w + ".pattern");
      Vector2 p = vec2(at[i], w + ".at");
      l.head = {p.x, base + height, p.y};
      l.hanging = hanging;
      // Neighbours keep out of step: each explicit delay a little longer than the last.
      l.explicitTime = 0.35f + 0.45f * static_cast<float>(i % 5);
      l.playbackSpeed = numberOr(j, "speed", 1.0f, w);
      d.lamps_.push_back(l);
    }
  }, kDistrict);
  return d;
}

// Only the ground plan counts, not the height of the point. Tunnels are tested first, so a point
// under both a tunnel and a viaduct is reported as the tunnel.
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
