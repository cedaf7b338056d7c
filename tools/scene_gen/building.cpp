/*
 * Reads a building's description from JSON and answers questions about it: where a bay lies, how
 * high the ground is, and what stands in the way. fromJson() fills the lists in an order that
 * matters, with levels before all that stands on them and bay rows before the parked cars that
 * refer to them. Later queries work from those lists and change nothing. Plan positions are
 * Vector2 values whose y is the world's z, while heights come from named levels. An unknown level
 * or bay throws.
 */
#include "tools/scene_gen/building.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/mathf.h"
#include "tools/scene_gen/source_fields.h"

namespace scene_gen {
namespace {

using nlohmann::json;
constexpr float kDeg = 180.0f / 3.14159265358979f;

using source::area;
using source::axis;
using source::each;
using source::fail;
using source::need;
using source::number;
using source::numberOr;
using source::vec2;
using source::vec3;

std::string text(const json& j, const char* key, const std::string& where) {
  const json& v = need(j, key, where);
  if (!v.is_string()) fail(where + "." + key, "expected a string");
  return v.get<std::string>();
}

// Openings repeated along a wall: one of `width` every `every` metres, centred on the wall,
// none inside the `skip` intervals.
void patternOpenings(Wall& w, const json& p, const std::string& where) {
  float length = Vector2::distance(w.from, w.to);
  float every = number(need(p, "every", where), where + ".every");
  float width = number(need(p, "width", where), where + ".width");
  float sill = number(need(p, "sill", where), where + ".sill");
  float head = number(need(p, "head", where), where + ".head");
  float margin = numberOr(p, "margin", 1.0f, where);
  std::vector<Vector2> skip;
  if (p.contains("skip")) {
    for (const json& s : p.at("skip")) skip.push_back(vec2(s, where + ".skip"));
  }
  // Counts how many openings fit between the margins; the last needs no space after it, hence the
  // added every - width. A 20 m wall with margin 1, every 4 and width 2 gives (18 + 2) / 4 = 5. A
  // wall too short gives zero or less, and the loop adds nothing.
  int n = static_cast<int>(std::floor((length - 2 * margin + (every - width)) / every));
  // The row is n * every long less the one space after its end. In the same example that is 18 m,
  // so it starts at 1 and the openings run 1 to 3, 5 to 7 and so on up to 17 to 19.
  float start = (length - (n * every - (every - width))) * 0.5f;
  for (int i = 0; i < n; ++i) {
    float a = start + i * every, b = a + width;
    // An opening that only touches a skipped interval stays. The others keep their places when one
    // is dropped; the row is not centred again.
    bool blocked = std::any_of(skip.begin(), skip.end(), [&](const Vector2& s) { return b > s.x && a < s.y; });
    if (!blocked) w.openings.push_back({a, b, sill, head});
  }
}

// Needs the building's levels to be loaded already, as it looks up the wall's base among them.
Wall readWall(const Building& b, const json& j, const std::string& where) {
  Wall w;
  w.label = j.value("label", where);
  w.from = vec2(need(j, "from", where), where + ".from");
  w.to = vec2(need(j, "to", where), where + ".to");
  // Both coordinates differing means a slanting wall, which is refused: obstacles() describes a
  // wall as a box without any turn.
  if (w.from.x != w.to.x && w.from.y != w.to.y) fail(where, "walls run along x or along z");
  float base = b.level(text(j, "level", where));
  w.base = base + numberOr(j, "from_height", 0.0f, where);
  // The height counts from the level, not from the raised base: from_height 1 and height 3 give a
  // wall from 1 to 3 m, 2 m tall.
  w.top = base + number(need(j, "height", where), where + ".height");
  w.thickness = numberOr(j, "thickness", 0.3f, where);
  w.outer = j.value("outer", false);
  if (j.contains("inside")) w.inside = axis(j.at("inside"), where + ".inside");
  if (j.contains("openings")) patternOpenings(w, j.at("openings"), where + ".openings");
  if (j.contains("gaps")) {
    for (const json& g : j.at("gaps")) {
      Vector2 span = vec2(g, where + ".gaps");
      // A gap is an opening over the wall's full height. Sill and head count from the wall's base,
      // hence 0 up to top - base.
      w.openings.push_back({span.x, span.y, 0.0f, w.top - w.base});
    }
  }
  return w;
}

}  // namespace

// Yaw 0 points along +z and 90 along +x, which is why x comes first in atan2. directionOf() is the
// inverse for unit vectors.
float yawOf(const Vector2& d) { return std::atan2(d.x, d.y) * kDeg; }

Vector2 directionOf(float yawDegrees) {
  float r = yawDegrees / kDeg;
  return {std::sin(r), std::cos(r)};
}

// Throws for an unknown name. fromJson() also calls it just for that, dropping the result, so that
// a misspelt level stops the reading instead of turning up in a later query.
float Building::level(const std::string& name) const {
  auto it = levels_.find(name);
  if (it == levels_.end()) throw std::runtime_error("unknown level '" + name + "'");
  return it->second;
}

Building Building::fromJson(const json& s) {
  Building b;
  // Must come first: nearly every list below checks its level names against this map.
  for (const auto& [name, value] : need(s, "levels", "building").items()) b.levels_[name] = number(value, "levels." + name);
  b.slab_ = numberOr(s, "slab", 0.3f, "building");
  b.clearHeight_ = numberOr(s, "clearHeight", 3.9f, "building");
  if (s.contains("parkedCarSize")) b.parkedCarSize_ = vec2(s.at("parkedCarSize"), "parkedCarSize");
  each(s, "floors", [&](const json& j, const std::string& w) {
    b.floors_.push_back({text(j, "level", w), area(need(j, "rect", w), w + ".rect"), j.value("surface", "asphalt")});
    b.level(b.floors_.back().level);
  });
  each(s, "slabs", [&](const json& j, const std::string& w) {
    std::string lv = text(j, "level", w);
    b.level(lv);
    // Slabs are grouped by level, since onRampFrom() asks for those of one level only.
    b.slabs_[lv].push_back(area(need(j, "rect", w), w + ".rect"));
  });
  each(s, "ceilings", [&](const json& j, const std::string& w) { b.ceilings_.push_back(area(j, w)); });
  each(s, "walls", [&](const json& j, const std::string& w) { b.walls_.push_back(readWall(b, j, w)); });
  each(s, "pillars", [&](const json& j, const std::string& w) {
    float base = b.level(text(j, "level", w));
    float height = number(need(j, "height", w), w + ".height");
    float size = numberOr(j, "size", 0.6f, w);
    // One entry can place many pillars of the same size and height: each position in "at" becomes
    // a pillar of its own, as with the lamps below.
    for (const json& at : need(j, "at", w)) b.pillars_.push_back({vec2(at, w + ".at"), base, base + height, size});
  });
  each(s, "rows", [&](const json& j, const std::string& w) {
    BayRow r;
    r.id = text(j, "id", w);
    r.level = text(j, "level", w);
    b.level(r.level);
    r.origin = vec2(need(j, "origin", w), w + ".origin");
    r.along = axis(need(j, "along", w), w + ".along");
    r.into = axis(need(j, "into", w), w + ".into");
    r.count = need(j, "count", w).get<int>();
    r.width = numberOr(j, "width", 3.0f, w);
    r.depth = numberOr(j, "depth", 5.4f, w);
    r.parallel = j.value("parallel", false);
    b.rows_.push_back(r);
  });
  if (s.contains("ramp")) {
    const json& j = s.at("ramp");
    Ramp& r = b.ramp_;
    r.topX = number(need(j, "topX", "ramp"), "ramp.topX");
    r.bottomX = number(need(j, "bottomX", "ramp"), "ramp.bottomX");
    Vector2 lane = vec2(need(j, "lane", "ramp"), "ramp.lane");
    // The lane's smaller z has to come first, as onRamp() tests z0 <= z <= z1.
    r.z0 = lane.x;
    r.z1 = lane.y;
    r.transition = numberOr(j, "transition", 3.0f, "ramp");
    r.kerbWidth = numberOr(j, "kerbWidth", 0.3f, "ramp");
    r.kerbHeight = numberOr(j, "kerbHeight", 0.15f, "ramp");
    // A top level that is not empty is also the sign that the building has a ramp; onRamp() and
    // obstacles() test for it.
    r.topLevel = text(j, "top", "ramp");
    r.bottomLevel = text(j, "bottom", "ramp");
    b.level(r.topLevel);
    b.level(r.bottomLevel);
  }
  each(s, "kerbs", [&](const json& j, const std::string& w) {
    b.kerbs_.push_back({text(j, "level", w), area(need(j, "rect", w), w + ".rect"), numberOr(j, "height", 0.15f, w)});
  });
  each(s, "lamps", [&](const json& j, const std::string& w) {
    std::string kind = text(j, "kind", w), lv = text(j, "level", w);
    b.level(lv);
    float yaw = numberOr(j, "yaw", 0.0f, w);
    bool fixtureOnly = j.value("fixtureOnly", false);
    for (const json& at : need(j, "at", w)) b.lamps_.push_back({kind, lv, vec2(at, w + ".at"), yaw, fixtureOnly});
  });
  each(s, "signs", [&](const json& j, const std::string& w) {
    Sign sg;
    sg.level = text(j, "level", w);
    b.level(sg.level);
    sg.at = vec3(need(j, "at", w), w + ".at");
    sg.facing = numberOr(j, "facing", 0.0f, w);
    sg.arrow = numberOr(j, "arrow", 0.0f, w);
    if (j.contains("size")) sg.size = vec2(j.at("size"), w + ".size");
    b.signs_.push_back(sg);
  });
  each(s, "arrows", [&](const json& j, const std::string& w) {
    std::string lv = text(j, "level", w);
    b.level(lv);
    b.arrows_.push_back({lv, vec2(need(j, "at", w), w + ".at"), numberOr(j, "heading", 0.0f, w)});
  });
  if (s.contains("materials")) {
    const json& m = s.at("materials");
    if (!m.is_object()) fail("materials", "expected an object of surface names");
    // Read again through text() so that a name that is not a string is reported with its surface.
    for (const auto& [surface, name] : m.items()) b.materials_[surface] = text(m, surface.c_str(), "materials");
  }
  each(s, "parked", [&](const json& j, const std::string& w) {
    ParkedCar p{text(j, "bay", w), text(j, "prefab", w), j.value("out", false)};
    // Has to follow the rows, which findBay() searches. It is used here in place of bay() so that
    // the message can say which entry is wrong.
    if (!b.findBay(p.bay)) fail(w, "no bay '" + p.bay + "'");
    b.parked_.push_back(p);
  });
  return b;
}

// Takes a reference such as "row.2", the row's id and a bay index counted from 0. It gives nothing
// for a missing dot, an index that is no number or out of range, or an unknown row; bay() turns
// that into an exception.
std::optional<Bay> Building::findBay(const std::string& ref) const {
  // Splitting at the last dot lets a row's id contain dots itself: "a.b.3" is bay 3 of row "a.b".
  size_t dot = ref.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  std::string rowId = ref.substr(0, dot);
  int index = -1;
  try {
    index = std::stoi(ref.substr(dot + 1));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  for (const BayRow& r : rows_) {
    if (r.id != rowId) continue;
    if (index < 0 || index >= r.count) return std::nullopt;
    // The half added to the index leads to the middle of the bay. With origin (0, 0), along +x,
    // into +z, width 3 and depth 5.4, bay 2 is centred at x = 7.5, z = 2.7.
    Vector2 c = r.origin + r.along * (r.width * (index + 0.5f)) + r.into * (r.depth * 0.5f);
    // Parallel bays lie lengthwise along the row, so depth and width change places: the same bay 2
    // is then at x = 13.5, z = 1.5.
    if (r.parallel) c = r.origin + r.along * (r.depth * (index + 0.5f)) + r.into * (r.width * 0.5f);
    Bay bay;
    bay.ref = ref;
    bay.level = r.level;
    bay.center = {c.x, level(r.level), c.y};
    bay.into = r.into;
    bay.along = r.along;
    bay.width = r.width;
    bay.depth = r.depth;
    bay.parallel = r.parallel;
    return bay;
  }
  return std::nullopt;
}

Bay Building::bay(const std::string& ref) const {
  auto b = findBay(ref);
  if (!b) throw std::runtime_error("no bay '" + ref + "'");
  return *b;
}

// A surface without an entry goes by its own name, so the description lists only those that
// differ.
std::string Building::material(const std::string& surface) const {
  auto it = materials_.find(surface);
  return it == materials_.end() ? surface : it->second;
}

const std::vector<Area>& Building::slabsOf(const std::string& lv) const {
  // Static, so that the reference returned for a level without slabs stays valid after the call.
  static const std::vector<Area> none;
  auto it = slabs_.find(lv);
  return it == slabs_.end() ? none : it->second;
}

bool Building::onRamp(float x, float z) const {
  float lo = std::min(ramp_.topX, ramp_.bottomX), hi = std::max(ramp_.topX, ramp_.bottomX);
  // Both ends in x are left out; the ramp meets its levels there, so the level's own height serves
  // as well.
  return ramp_.topLevel.size() && x > lo && x < hi && z >= ramp_.z0 && z <= ramp_.z1;
}

// Gentle for `transition` metres at both ends, steady in between: the slope halves at the ends.
float Building::rampHeight(float x) const {
  float top = level(ramp_.topLevel), bottom = level(ramp_.bottomLevel);
  float length = std::fabs(ramp_.topX - ramp_.bottomX);
  float t = ramp_.transition;
  // The two gentle ends together drop as much as one `transition` at full slope, so the fall is
  // spread over length - t. From 0 down to -3 over 23 m with t = 3 the slope is 3 / 20 = 0.15, and
  // the parts drop 0.225, 2.55 and 0.225, together 3. This holds while the length is at least 2 *
  // t.
  float slope = (top - bottom) / (length - t);
  float s = engine::core::mathf::clamp(std::fabs(x - ramp_.topX), 0.0f, length);  // distance down from the top
  float drop = 0.0f;
  drop += std::min(s, t) * slope * 0.5f;
  drop += engine::core::mathf::clamp(s - t, 0.0f, length - 2 * t) * slope;
  drop += engine::core::mathf::clamp(s - (length - t), 0.0f, t) * slope * 0.5f;
  return top - drop;
}

// Tells whether someone on level `lv` stands on the ramp at this point, rather than on a deck
// above it.
bool Building::onRampFrom(const std::string& lv, float x, float z) const {
  if (!onRamp(x, z)) return false;
  // The ramp is level with this floor or above it, give or take 5 cm. From the ramp's lower level
  // this holds along its whole length.
  if (rampHeight(x) > level(lv) - 0.05f) return true;
  const std::vector<Area>& decks = slabsOf(lv);
  // Here the ramp runs below the level, so it is reached only where no slab covers it. With the
  // level at 0 and the ramp at -1.5, a slab overhead means that groundAt() gives 0, and an open
  // deck gives -1.5.
  return std::none_of(decks.begin(), decks.end(), [&](const Area& a) { return a.contains(x, z); });
}

float Building::groundAt(const std::string& lv, float x, float z) const {
  if (onRampFrom(lv, x, z)) return rampHeight(x);
  return level(lv);
}

float Building::parkedCarYaw(const ParkedCar& car) const {
  Bay b = bay(car.bay);
  // In a parallel bay the car stands along the row, otherwise with its nose into the bay;
  // facingOut turns it round in both cases.
  Vector2 heading = b.parallel ? b.along : b.into;
  if (car.facingOut) heading = heading * -1.0f;
  return yawOf(heading);
}

Obstacle Building::parkedCarObstacle(const ParkedCar& car) const {
  Bay b = bay(car.bay);
  // The size holds length in x and width in y, and they swap here: at yaw 0 the car points along
  // +z, so half its length belongs in the second place. A size of 4.4 by 1.8 gives halves of 0.9
  // and 2.2.
  return {"parked car in " + car.bay, {b.center.x, b.center.z}, {parkedCarSize_.y * 0.5f, parkedCarSize_.x * 0.5f},
          parkedCarYaw(car), b.center.y, b.center.y + 1.5f};
}

// Gathers everything solid as boxes, each with a centre and half sizes in plan, a yaw, and a
// lowest and highest y. Only parked cars are turned; the rest lie along the axes.
std::vector<Obstacle> Building::obstacles() const {
  std::vector<Obstacle> out;
  for (const Wall& w : walls_) {
    Vector2 mid = (w.from + w.to) * 0.5f;
    float length = Vector2::distance(w.from, w.to);
    bool alongX = w.from.y == w.to.y;
    // Thickness is spread evenly to both sides of the line from `from` to `to`.
    Vector2 half = alongX ? Vector2{length * 0.5f, w.thickness * 0.5f} : Vector2{w.thickness * 0.5f, length * 0.5f};
    out.push_back({"wall " + w.label, mid, half, 0.0f, w.base, w.top});
  }
  for (const Pillar& p : pillars_) {
    out.push_back({"pillar", p.at, {p.size * 0.5f, p.size * 0.5f}, 0.0f, p.base, p.top});
  }
  for (const Kerb& k : kerbs_) {
    float y = level(k.level);
    out.push_back({"kerb", {(k.area.x0 + k.area.x1) * 0.5f, (k.area.z0 + k.area.z1) * 0.5f},
                   {k.area.width() * 0.5f, k.area.depth() * 0.5f}, 0.0f, y, y + k.height});
  }
  for (const Lamp& l : lamps_) {
    // Other kinds of lamp take up no room in plan here; a post counts as a box half a metre square
    // and 5 m high.
    if (l.kind != "post") continue;
    float y = level(l.level);
    out.push_back({"lamp post", l.at, {0.25f, 0.25f}, 0.0f, y, y + 5.0f});
  }
  if (!ramp_.topLevel.empty()) {
    float lo = std::min(ramp_.topX, ramp_.bottomX), hi = std::max(ramp_.topX, ramp_.bottomX);
    float kw = ramp_.kerbWidth;
    // The kerbs follow the slope: in metre pieces, each as high as the ramp under it, so that a
    // deck above the ramp's lower end is not taken for a kerb.
    int pieces = std::max(1, static_cast<int>(std::ceil(hi - lo)));
    // Rounding the count up keeps pieces at a metre or less: 22.4 m makes 23 pieces of about 0.97
    // m.
    float piece = (hi - lo) / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
      float x0 = lo + piece * static_cast<float>(i), x1 = x0 + piece;
      // The ramp may fall towards either end of x, so the lower and higher side of a piece are
      // found by comparing. On a slope of 0.15 with a kerb of 0.15, a metre piece becomes a box
      // 0.3 high.
      float y0 = std::min(rampHeight(x0), rampHeight(x1));
      float y1 = std::max(rampHeight(x0), rampHeight(x1)) + ramp_.kerbHeight;
      // Both kerbs lie inside the lane, each half its width in from the edge.
      for (float zc : {ramp_.z0 + kw * 0.5f, ramp_.z1 - kw * 0.5f}) {
        out.push_back({"ramp kerb", {(x0 + x1) * 0.5f, zc}, {piece * 0.5f, kw * 0.5f}, 0.0f, y0, y1});
      }
    }
  }
  for (const ParkedCar& p : parked_) out.push_back(parkedCarObstacle(p));
  return out;
}

}  // namespace scene_gen
