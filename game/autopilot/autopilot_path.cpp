/*
 * Cuts a list of route points into legs and answers geometric questions about them on the ground
 * plane, ignoring height. Legs hold indices into the shared point list, and neighbouring legs
 * share the stop between them. Queries walk a leg's pieces from its first point, using up the
 * distance as they go; a retry appends points and inserts two legs that refer to them.
 */
#include "game/autopilot/autopilot_path.h"

#include <algorithm>
#include <cmath>

namespace game::autopilot {

using engine::core::Vector2;
using engine::core::Vector3;
using Point = AutopilotRoute::Point;

// A leg closes at each stop and at the last point: seven points with a stop at 3 give legs 0-3 and
// 3-6. Direction comes from the point after the first, because a point's flag describes the way
// towards it. Fewer than two points give no legs.
AutopilotPath::AutopilotPath(std::vector<Point> points) : points_(std::move(points)) {
  size_t first = 0;
  for (size_t i = 1; i < points_.size(); ++i) {
    if (!points_[i].stop && i + 1 != points_.size()) continue;
    legs_.push_back({first, i, points_[first + 1].reverse, points_[i].stop ? points_[i].zone : 0});
    first = i;
  }
}

float AutopilotPath::lengthOf(const Leg& leg) const {
  float length = 0.0f;
  for (size_t i = leg.first; i < leg.last; ++i) {
    length += Vector2::distance(flat(points_[i].position), flat(points_[i + 1].position));
  }
  return length;
}

Vector2 AutopilotPath::endOf(const Leg& leg) const { return flat(points_[leg.last].position); }

Vector2 AutopilotPath::endDirection(const Leg& leg) const {
  Vector2 d = endOf(leg) - flat(points_[leg.last - 1].position);
  float m = d.magnitude();
  return m > 1e-5f ? d / m : Vector2{0.0f, 1.0f};
}

Vector2 AutopilotPath::pointAt(const Leg& leg, float s) const {
  Vector2 a = flat(points_[leg.first].position);
  if (s < 0.0f) {
    Vector2 d = flat(points_[leg.first + 1].position) - a;
    float m = d.magnitude();
    // Here s is negative, so this steps backwards from the first point.
    return m > 1e-5f ? a + d * (s / m) : a;
  }
  for (size_t i = leg.first; i < leg.last; ++i) {
    Vector2 b = flat(points_[i + 1].position);
    float piece = Vector2::distance(a, b);
    if (s <= piece && piece > 1e-5f) return Vector2::lerp(a, b, s / piece);
    s -= piece;
    a = b;
  }
  // What is left of s is the overshoot: 11.3 on a 10 m leg lies 1.3 m past the end, which keeps
  // the steering target ahead of a car nearing its mark.
  return a + endDirection(leg) * s;
}

// Linear between points: from 2 to 1 m/s over 4 m, s = 1 gives 1.75. Beyond either end the end
// point's speed holds.
float AutopilotPath::speedAt(const Leg& leg, float s) const {
  for (size_t i = leg.first; i < leg.last; ++i) {
    float piece = Vector2::distance(flat(points_[i].position), flat(points_[i + 1].position));
    if (s <= piece && piece > 1e-5f) {
      float f = std::max(s, 0.0f) / piece;
      return points_[i].speed + (points_[i + 1].speed - points_[i].speed) * f;
    }
    s -= piece;
  }
  return points_[leg.last].speed;
}

// The window keeps the result from jumping to another stretch that passes close by. If no piece
// falls inside it, the result is `from`, raised to zero.
float AutopilotPath::project(const Leg& leg, Vector2 at, float from, float window) const {
  float best = std::max(from, 0.0f), bestDistance = 1e9f, start = 0.0f;
  for (size_t i = leg.first; i < leg.last; ++i) {
    Vector2 a = flat(points_[i].position), b = flat(points_[i + 1].position);
    Vector2 ab = b - a;
    float piece = ab.magnitude();
    if (start + piece >= from && start <= from + window && piece > 1e-5f) {
      // Limits the search to the part of this piece inside the window: a 4 m piece starting at 4,
      // searched from 5, begins at 0.25.
      float lo = std::max((from - start) / piece, 0.0f), hi = std::min((from + window - start) / piece, 1.0f);
      float t = std::clamp(Vector2::dot(at - a, ab) / (piece * piece), lo, hi);
      float d = Vector2::distance(at, a + ab * t);
      if (d < bestDistance - 1e-4f) bestDistance = d, best = start + t * piece;
    }
    start += piece;
  }
  return best;
}

void AutopilotPath::addRetry(size_t index, float distance, float speed) {
  const Leg leg = legs_.at(index);
  // A copy, because the appends below may move the point storage.
  const Point end = points_[leg.last];
  Vector2 back = endDirection(leg) * -1.0f;
  auto at = [&](float s) {
    Vector2 p = endOf(leg) + back * s;
    return Vector3{p.x, end.position.y, p.y};
  };
  const size_t base = points_.size();
  Point start = end;
  start.zone = 0;
  points_.push_back(start);
  // At least two steps, so that a point with the driving speed lies between the two ends.
  const int steps = std::max(2, static_cast<int>(std::ceil(distance)));
  for (int k = 1; k <= steps; ++k) {
    Point p;
    p.position = at(distance * static_cast<float>(k) / static_cast<float>(steps));
    p.speed = k == steps ? 0.0f : speed;
    p.reverse = !leg.reverse;
    p.stop = k == steps;
    points_.push_back(p);
  }
  const size_t turn = points_.size() - 1;
  for (int k = steps - 1; k >= 0; --k) {
    Point p = end;
    p.position = at(distance * static_cast<float>(k) / static_cast<float>(steps));
    p.speed = k == 0 ? 0.0f : speed;
    p.stop = k == 0;
    p.zone = k == 0 ? end.zone : 0;
    points_.push_back(p);
  }
  Leg out{base, turn, !leg.reverse, 0};
  Leg in{turn, points_.size() - 1, leg.reverse, leg.zone};
  // Going in directly after `index`, the way out is next to be driven. It carries no zone, so
  // finishing it leaves the driver's retry count alone; the way in keeps the zone and is judged
  // again.
  legs_.insert(legs_.begin() + static_cast<std::ptrdiff_t>(index) + 1, {out, in});
}

}  // namespace game::autopilot
