/*
 * Drives the car's rectangle along the planned route, point by point, and measures it in plan
 * against the obstacles, the gates and the parking zones. check() runs the clearance pass and then
 * the zone pass, both writing into one RouteReport, and adds the time estimate last. What goes
 * wrong is collected as text in the report's problems rather than thrown, so one run can show
 * several faults of a route. The car is tested at the route's points and not between them, so
 * their spacing sets how fine the check is.
 */
#include "tools/scene_gen/swept_path_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace scene_gen {
namespace {

constexpr float kConeRadius = 0.2f;
constexpr float kBodyHeight = 1.6f;

using Corners = std::array<Vector2, 4>;

// The corners go round the rectangle, so corner i and corner (i + 1) % 4 share a side; separated()
// and distance() rely on that order. half.x reaches sideways and half.y along the heading.
Corners cornersOf(const Obstacle& o) {
  Vector2 f = directionOf(o.yaw), r{f.y, -f.x};
  Vector2 c = o.center;
  return {c + f * o.half.y - r * o.half.x, c + f * o.half.y + r * o.half.x, c - f * o.half.y + r * o.half.x,
          c - f * o.half.y - r * o.half.x};
}

// Clamping t keeps the nearest point between a and b. The small floor under the division covers a
// segment of no length, for which the result is the distance to a.
float pointSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float t = std::clamp(Vector2::dot(p - a, ab) / std::max(Vector2::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
  return Vector2::distance(p, a + ab * t);
}

// Two convex shapes are apart exactly when their projections on the normal of some side do not
// overlap. The normals need no unit length, since both shapes are scaled alike. Shapes that just
// touch are not separated.
bool separated(const Corners& a, const Corners& b) {
  for (const Corners* poly : {&a, &b}) {
    for (int i = 0; i < 4; ++i) {
      Vector2 e = (*poly)[(i + 1) % 4] - (*poly)[i];
      Vector2 n{-e.y, e.x};
      float amin = 1e9f, amax = -1e9f, bmin = 1e9f, bmax = -1e9f;
      for (const Vector2& p : a) amin = std::min(amin, Vector2::dot(p, n)), amax = std::max(amax, Vector2::dot(p, n));
      for (const Vector2& p : b) bmin = std::min(bmin, Vector2::dot(p, n)), bmax = std::max(bmax, Vector2::dot(p, n));
      if (amax < bmin || bmax < amin) return true;
    }
  }
  return false;
}

std::string place(Vector2 p) {
  char text[48];
  std::snprintf(text, sizeof text, " near (%.1f, %.1f)", p.x, p.y);
  return text;
}

}  // namespace

SweptPathCheck::SweptPathCheck(const Building& building, const CarGeometry& car, Margins margins)
    : building_(building), car_(car), margins_(margins) {}

// Overlap has to be ruled out first, because corner to side distances stay positive for rectangles
// that cross. Once they are apart, the shortest gap always involves a corner of one of them, so
// testing corners against sides both ways finds it. Heights are ignored; callers filter by storey
// beforehand.
float SweptPathCheck::distance(const Obstacle& a, const Obstacle& b) {
  Corners ca = cornersOf(a), cb = cornersOf(b);
  if (!separated(ca, cb)) return 0.0f;
  float best = 1e9f;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      best = std::min(best, pointSegment(ca[i], cb[j], cb[(j + 1) % 4]));
      best = std::min(best, pointSegment(cb[i], ca[j], ca[(j + 1) % 4]));
    }
  }
  return best;
}

// Steps back from the axle to the car's root, from which the bumpers are measured with their
// signs: bumpers at 2.2 and -2.0 would put the middle 0.1 m ahead of the root.
Obstacle SweptPathCheck::outline(Vector2 rearAxle, Vector2 heading) const {
  Vector2 root = rearAxle - heading * car_.rearAxle();
  Vector2 middle = root + heading * ((car_.frontBumper() + car_.rearBumper()) * 0.5f);
  return {"car", middle, {car_.width * 0.5f, car_.length * 0.5f}, yawOf(heading), 0.0f, 0.0f};
}

std::vector<Obstacle> SweptPathCheck::obstaclesFor(const Track& track) const {
  std::vector<Obstacle> all = building_.obstacles();
  for (const ParkedCar& p : track.parked) all.push_back(building_.parkedCarObstacle(p));
  for (const Pose& c : track.cones) {
    all.push_back({"cone", {c.position.x, c.position.z}, {kConeRadius, kConeRadius}, 0.0f, c.position.y,
                   c.position.y + 0.7f});
  }
  return all;
}

void SweptPathCheck::checkClearance(const Track& track, const RoutePlan& plan, RouteReport& report) const {
  std::vector<Obstacle> all = obstaclesFor(track);
  for (const RoutePoint& p : plan.points) {
    // The tangent points the way the car moves, so in reverse it is flipped to get the way the
    // nose points.
    Vector2 heading = p.reverse ? p.tangent * -1.0f : p.tangent;
    Obstacle car = outline({p.position.x, p.position.z}, heading);
    // Starting 3 cm above the ground leaves out whatever ends at floor level, which would
    // otherwise count as hit everywhere.
    float y0 = p.position.y + 0.03f, y1 = p.position.y + kBodyHeight;
    for (const Obstacle& o : all) {
      if (o.y1 < y0 || o.y0 > y1) continue;
      // When even the circles around both rectangles are further apart than the margin, the
      // obstacle cannot cause a problem. If that holds for all of them, report.clearance keeps its
      // huge starting value.
      if (Vector2::distance(o.center, car.center) > o.half.magnitude() + car.half.magnitude() + margins_.clearance) continue;
      float d = distance(car, o);
      if (d < report.clearance) {
        report.clearance = d;
        report.closest = o.label + place({p.position.x, p.position.z});
      }
    }
  }
  // The pass adds at most one problem, for the closest place of the whole route.
  if (report.clearance < margins_.clearance) {
    char text[160];
    std::snprintf(text, sizeof text, "the car comes within %.2f m of the %s", report.clearance, report.closest.c_str());
    report.problems.push_back(text);
  }
}

void SweptPathCheck::checkZones(const Track& track, const RoutePlan& plan, RouteReport& report) const {
  const auto& pts = plan.points;
  // Gives the index of the first stop for this zone at or after `from`, or pts.size() when there
  // is none.
  auto stopOf = [&](int id, size_t from) {
    for (size_t i = from; i < pts.size(); ++i) {
      if (pts[i].stop && pts[i].zone == id) return i;
    }
    return pts.size();
  };
  // The point where the last zone was met. Each search starts here, which is what enforces the
  // zones' order; a zone that is not found leaves it in place, so later zones are still checked.
  size_t cursor = 0;
  for (size_t zi = 0; zi < track.zones.size(); ++zi) {
    const Zone& z = track.zones[zi];
    if (z.kind == Zone::Kind::Park) {
      size_t at = stopOf(z.id, cursor);
      if (at == pts.size()) {
        report.problems.push_back("the route does not stop in parking zone " + std::to_string(z.id));
        continue;
      }
      Vector2 h = directionOf(z.pose.yaw);
      Vector2 carH = pts[at].reverse ? pts[at].tangent * -1.0f : pts[at].tangent;
      Vector2 root = Vector2{pts[at].position.x, pts[at].position.z} - carH * car_.rearAxle();
      Vector2 zc{z.pose.position.x, z.pose.position.z};
      // Both ends are compared because a car facing the wrong way could still have its middle in
      // the right spot.
      float front = Vector2::distance(root + carH * car_.frontPoint.z, zc + h * Track::zoneFront(car_).z);
      float rear = Vector2::distance(root + carH * car_.rearPoint.z, zc + h * Track::zoneRear(car_).z);
      if (std::max(front, rear) > margins_.alignment) {
        report.problems.push_back("the stop in parking zone " + std::to_string(z.id) + " misses its points");
      }
      cursor = at;
      continue;
    }
    size_t limit = pts.size();
    // A gate has to be passed before the stop in the next parking zone, so the search ends there;
    // without such a stop it runs to the end of the route.
    for (size_t k = zi + 1; k < track.zones.size(); ++k) {
      if (track.zones[k].kind == Zone::Kind::Park) {
        limit = stopOf(track.zones[k].id, cursor);
        break;
      }
    }
    float best = 1e9f;
    size_t bestAt = cursor;
    for (size_t i = cursor; i < limit; ++i) {
      // Keeps a pass on another storey, above or below the gate, from counting.
      if (std::fabs(pts[i].position.y - z.pose.position.y) > 0.5f) continue;
      Vector2 h = pts[i].reverse ? pts[i].tangent * -1.0f : pts[i].tangent;
      Vector2 body = Vector2{pts[i].position.x, pts[i].position.z} + h * (car_.body.z - car_.rearAxle());
      float d = Vector2::distance(body, {z.pose.position.x, z.pose.position.z});
      if (d < best) best = d, bestAt = i;
    }
    report.gateMiss = std::max(report.gateMiss, best);
    // If no point qualified, best is still 1e9 and the gate is reported as missed.
    if (best > margins_.gate) {
      char text[120];
      std::snprintf(text, sizeof text, "the route passes gate %d at %.2f m from its middle", z.id, best);
      report.problems.push_back(text);
    }
    cursor = bestAt;
  }
}

RouteReport SweptPathCheck::check(const Track& track, const RoutePlan& plan) const {
  RouteReport report;
  checkClearance(track, plan, report);
  checkZones(track, plan, report);
  int parks = 0, stops = 0;
  for (const RoutePoint& p : plan.points) {
    if (!p.stop) continue;
    // Zone ids count from 1, so 0 marks a stop that merely changes direction. With the default
    // margins, two parking stops and one such stop add 2 * 3.4 + 0.9 = 7.7 s.
    if (p.zone) ++parks;
    else ++stops;
  }
  report.estimatedTime = plan.drivingTime + parks * margins_.zoneWait + stops * margins_.shiftWait;
  return report;
}

}  // namespace scene_gen
