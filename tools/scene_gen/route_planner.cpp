/*
 * Builds a drivable route from the legs of a track by chaining four steps. For each leg, plan()
 * lays out way points for the rear axle, fillet() rounds their corners into lines and arcs,
 * sample() turns these into evenly spaced points and profile() gives the points speeds. The end
 * position, the heading and the next unused zone carry over from one leg to the next, so legs must
 * be handled in order. Levels are assigned last, over the joined route, because the current level
 * also carries across legs.
 */
#include "tools/scene_gen/route_planner.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace scene_gen {
namespace {

constexpr float kPi = 3.14159265358979f;

float cross2(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
Vector2 unit(Vector2 v) {
  float m = v.magnitude();
  return m > 1e-6f ? v / m : Vector2{0.0f, 0.0f};
}
// Counter-clockwise seen from above (x right, z up).
Vector2 rotate(Vector2 v, float a) {
  return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}
Vector2 flat(const Vector3& v) { return {v.x, v.z}; }

}  // namespace

// A straight piece from `a` to `b`, or an arc around `center` from `a` through `sweep` radians
// (positive counter-clockwise).
struct RoutePlanner::Piece {
  Vector2 a, b;
  bool arc = false;
  Vector2 center;
  float radius = 0.0f, sweep = 0.0f;
  float length() const { return arc ? std::fabs(sweep) * radius : Vector2::distance(a, b); }
};

RoutePlanner::RoutePlanner(const Building& building, const CarGeometry& car, Limits limits)
    : building_(building), car_(car), limits_(limits) {}

std::vector<RoutePlanner::Piece> RoutePlanner::fillet(const std::vector<Vector2>& pts, const std::vector<float>& radii,
                                                      const std::string& where) const {
  size_t n = pts.size();
  // The first and last entries stay 0, so the path begins and ends exactly on the outer way
  // points.
  std::vector<float> tangent(n, 0.0f);
  std::vector<Piece> arcs(n);
  for (size_t i = 1; i + 1 < n; ++i) {
    Vector2 in = unit(pts[i] - pts[i - 1]), out = unit(pts[i + 1] - pts[i]);
    // Rounding can push the dot product just past 1, where acos would return NaN.
    float turn = std::acos(std::clamp(Vector2::dot(in, out), -1.0f, 1.0f));
    // Bends under half a degree stay plain corners: no arc, no tangent length and no radius check.
    if (turn < 0.5f * kPi / 180.0f) continue;
    // Near 180 degrees tan(turn / 2) grows without bound, so turns above about 174.6 degrees are
    // refused.
    if (turn > 0.97f * kPi) throw std::runtime_error(where + ": way point " + std::to_string(i) + " turns back on itself");
    float r = radii[i];
    if (r < car_.minTurnRadius() * 1.35f) {
      throw std::runtime_error(where + ": radius " + std::to_string(r) + " at way point " + std::to_string(i) +
                               " is tighter than the car turns comfortably");
    }
    // The fillet starts and ends this far from the corner: radius 6 with a 90 degree turn takes 6
    // * tan(45°) = 6 m from both neighbouring segments.
    tangent[i] = r * std::tan(turn * 0.5f);
    float side = cross2(in, out) > 0.0f ? 1.0f : -1.0f;
    Piece arc;
    arc.arc = true;
    arc.radius = r;
    arc.a = pts[i] - in * tangent[i];
    arc.b = pts[i] + out * tangent[i];
    // {-in.y, in.x} is the left normal of the incoming direction; a right turn has side -1, which
    // moves the centre to the other side.
    arc.center = arc.a + Vector2{-in.y, in.x} * (side * r);
    arc.sweep = side * turn;
    arcs[i] = arc;
  }
  std::vector<Piece> pieces;
  for (size_t i = 0; i + 1 < n; ++i) {
    float length = Vector2::distance(pts[i], pts[i + 1]);
    // Both bends take their tangent length from the same segment, with 1 cm of slack. Two 90
    // degree bends of radius 5 need 10 m between them.
    if (tangent[i] + tangent[i + 1] > length + 0.01f) {
      throw std::runtime_error(where + ": the bends at way points " + std::to_string(i) + " and " +
                               std::to_string(i + 1) + " do not fit between them");
    }
    if (arcs[i].arc) pieces.push_back(arcs[i]);
    Vector2 dir = unit(pts[i + 1] - pts[i]);
    Piece line;
    line.a = pts[i] + dir * tangent[i];
    line.b = pts[i + 1] - dir * tangent[i + 1];
    // When two bends use up the segment, the arcs meet directly and no straight is added.
    if (line.length() > 1e-4f) pieces.push_back(line);
  }
  return pieces;
}

void RoutePlanner::sample(const std::vector<Piece>& pieces, bool reverse, std::vector<RoutePoint>& out) const {
  auto emit = [&](Vector2 p, Vector2 t, float curvature) {
    RoutePoint r;
    r.position = {p.x, 0.0f, p.y};
    r.tangent = t;
    r.reverse = reverse;
    r.curvature = curvature;
    out.push_back(r);
  };
  for (const Piece& piece : pieces) {
    // Rounding up keeps the step within the spacing: 1.1 m at 0.25 m gives 5 steps of 0.22 m.
    int steps = std::max(1, static_cast<int>(std::ceil(piece.length() / limits_.spacing)));
    // A piece starts where the one before ended, so its first point is skipped unless `out` is
    // still empty. The join therefore keeps the curvature of the earlier piece.
    for (int s = out.empty() ? 0 : 1; s <= steps; ++s) {
      float f = static_cast<float>(s) / steps;
      if (piece.arc) {
        Vector2 from = piece.a - piece.center;
        float a = piece.sweep * f;
        Vector2 p = piece.center + rotate(from, a);
        Vector2 radial = unit(p - piece.center);
        Vector2 t = piece.sweep > 0 ? Vector2{-radial.y, radial.x} : Vector2{radial.y, -radial.x};
        emit(p, t, 1.0f / piece.radius);
      } else {
        emit(Vector2::lerp(piece.a, piece.b, f), unit(piece.b - piece.a), 0.0f);
      }
    }
  }
}

// Speeds: the cruise cap, slower in bends, a creep into the stop at the end; then no faster
// than braking and accelerating allow.
void RoutePlanner::profile(std::vector<RoutePoint>& leg, float cruise, bool intoZone) const {
  // Needs at least one point: leg.back() and n - 1 below rely on it.
  size_t n = leg.size();
  std::vector<float> gap(n, 0.0f);
  for (size_t i = 1; i < n; ++i) gap[i] = Vector2::distance(flat(leg[i].position), flat(leg[i - 1].position));
  float toEnd = 0.0f;
  // Runs backwards so that toEnd holds the distance from point i to the stop when it is compared
  // with the creep distance.
  for (size_t i = n; i-- > 0;) {
    float v = cruise;
    // From v² / r = lateralAccel: at radius 6 and 1.8 m/s² the cap is sqrt(10.8), about 3.3 m/s.
    if (leg[i].curvature > 0.0f) v = std::min(v, std::sqrt(limits_.lateralAccel / leg[i].curvature));
    if (toEnd < limits_.creepDistance) v = std::min(v, intoZone ? limits_.creepSpeed : limits_.creepSpeed * 0.9f);
    leg[i].speed = v;
    toEnd += gap[i];
  }
  leg.back().speed = 0.0f;
  // Braking pass, from the stop backwards with v² = v1² + 2ad. With 0.25 m to the stop and 1.6
  // m/s², the point before it gets at most sqrt(0.8), about 0.89 m/s.
  for (size_t i = n - 1; i-- > 0;) {
    leg[i].speed = std::min(leg[i].speed, std::sqrt(leg[i + 1].speed * leg[i + 1].speed + 2 * limits_.decel * gap[i + 1]));
  }
  // Acceleration pass. It starts at minimumSpeed rather than 0, and the floor keeps points before
  // the stop from asking for a standstill; the last point is left at 0.
  float v = limits_.minimumSpeed;
  for (size_t i = 0; i + 1 < n; ++i) {
    if (i > 0) v = std::sqrt(v * v + 2 * limits_.accel * gap[i]);
    leg[i].speed = std::max(std::min(leg[i].speed, v), limits_.minimumSpeed);
    v = leg[i].speed;
  }
}

// Points on the ramp take its height; leaving it at the bottom puts the car on the lower level.
void RoutePlanner::assignLevels(std::vector<RoutePoint>& points, const std::string& startLevel) const {
  std::string level = startLevel;
  const Ramp& ramp = building_.ramp();
  bool was = false;
  for (RoutePoint& p : points) {
    // A car drives onto the ramp only from the level its surface meets, and stays on it to its end.
    bool on = was ? building_.onRamp(p.position.x, p.position.z) : building_.onRampFrom(level, p.position.x, p.position.z);
    // On the ramp the level stays the one it was entered from. The end nearer in x decides on
    // leaving: with bottomX 10 and topX 30, leaving at x = 9.8 gives bottomLevel.
    if (was && !on) {
      level = std::fabs(p.position.x - ramp.bottomX) < std::fabs(p.position.x - ramp.topX) ? ramp.bottomLevel
                                                                                           : ramp.topLevel;
    }
    was = on;
    p.level = level;
    p.position.y = on ? building_.rampHeight(p.position.x) : building_.level(level);
  }
}

RoutePlan RoutePlanner::plan(const Track& track) const {
  RoutePlan plan;
  Vector2 heading = directionOf(track.start.yaw);
  Vector2 at = flat(track.start.position) + heading * car_.rearAxle();
  size_t nextZone = 0;
  for (size_t li = 0; li < track.legs.size(); ++li) {
    const Leg& leg = track.legs[li];
    std::string where = "track '" + track.name + "' leg " + std::to_string(li + 1);
    Vector2 motion = leg.reverse ? heading * -1.0f : heading;
    std::vector<Vector2> pts{at};
    std::vector<float> radii{0.0f};
    Vector2 dir = motion;
    for (const Via& v : leg.via) {
      // An `ahead` via lies at.x metres along the current direction from the previous way point;
      // otherwise `at` is a position in the plan.
      Vector2 q = v.ahead ? pts.back() + dir * v.at.x : v.at;
      dir = unit(q - pts.back());
      pts.push_back(q);
      radii.push_back(v.radius > 0.0f ? v.radius : leg.radius);
    }
    int zoneId = 0;
    if (leg.toPark) {
      while (nextZone < track.zones.size() && track.zones[nextZone].kind != Zone::Kind::Park) ++nextZone;
      if (nextZone == track.zones.size()) throw std::runtime_error(where + ": no parking zone left to end in");
      const Zone& zone = track.zones[nextZone++];
      zoneId = zone.id;
      Vector2 zh = directionOf(zone.pose.yaw);
      Vector2 end = flat(Track::parkedRoot(zone, car_).position) + zh * car_.rearAxle();
      Vector2 into = leg.reverse ? zh * -1.0f : zh;
      // The bend onto the zone's axis must end `approach` metres before the stop.
      Vector2 corner = end - into * leg.approach;
      // The corner's distance depends on the turn angle, which depends on where the corner is, so
      // a few rounds refine it. With approach 3, radius 6 and a 90 degree turn it settles 9 m
      // before the stop, and the fillet takes 6 of them.
      for (int k = 0; k < 4; ++k) {
        Vector2 in = unit(corner - pts.back());
        float turn = std::acos(std::clamp(Vector2::dot(in, into), -1.0f, 1.0f));
        corner = end - into * (leg.approach + leg.radius * std::tan(turn * 0.5f));
      }
      pts.push_back(corner);
      radii.push_back(leg.radius);
      pts.push_back(end);
    } else {
      pts.push_back(leg.end);
    }
    radii.push_back(0.0f);
    // The car cannot change heading while standing, so the first segment may differ from its
    // direction of motion by at most 1.5 degrees.
    if (Vector2::dot(unit(pts[1] - pts[0]), motion) < std::cos(1.5f * kPi / 180.0f)) {
      throw std::runtime_error(where + ": its first way point is not straight " + (leg.reverse ? "behind" : "ahead of") +
                               " the car");
    }
    std::vector<RoutePoint> points;
    sample(fillet(pts, radii, where), leg.reverse, points);
    float cruise = leg.speed > 0.0f ? leg.speed : (leg.reverse ? limits_.reverseSpeed : limits_.forwardSpeed);
    profile(points, cruise, leg.toPark);
    points.back().stop = true;
    points.back().zone = zoneId;
    // Each gap is divided by the mean speed of its ends, floored at 0.2 m/s against division by
    // zero. This must run before the first point is erased, or the leg's first gap would be lost.
    for (size_t i = 1; i < points.size(); ++i) {
      float d = Vector2::distance(flat(points[i].position), flat(points[i - 1].position));
      plan.drivingTime += d / std::max((points[i].speed + points[i - 1].speed) * 0.5f, 0.2f);
    }
    // This point repeats the previous leg's last one, which already carries the stop and its zone.
    if (!plan.points.empty()) points.erase(points.begin());
    if (!plan.points.empty() && !points.empty()) points.front().speed = std::max(points.front().speed, limits_.minimumSpeed);
    Vector2 last = points.back().tangent;
    at = flat(points.back().position);
    // Tangents give the direction of travel; in reverse the nose points the other way.
    heading = leg.reverse ? last * -1.0f : last;
    plan.points.insert(plan.points.end(), points.begin(), points.end());
  }
  assignLevels(plan.points, track.start.level);
  return plan;
}

}  // namespace scene_gen
