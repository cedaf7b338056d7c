#pragma once
// The autopilot's working copy of a route, cut into legs (runs between two stops, each driven in
// one direction), with the geometry the driver asks of a leg: where a distance along it lies,
// the speed there, where the car is along it. A leg that ends in a parking zone can be driven
// again: out along its last straight and back in.
#include <cstdint>
#include <vector>

#include "engine/core/vector2.h"
#include "game/autopilot/autopilot_route.h"

namespace game::autopilot {

class AutopilotPath {
 public:
  struct Leg {
    size_t first = 0, last = 0;  // indices into points; `first` is the stop before (or the start)
    bool reverse = false;
    int32_t zone = 0;  // the parking zone the leg ends in, 0 for none
  };

  AutopilotPath() = default;
  explicit AutopilotPath(std::vector<AutopilotRoute::Point> points);

  const std::vector<Leg>& legs() const { return legs_; }
  const std::vector<AutopilotRoute::Point>& points() const { return points_; }

  // The point `s` metres along a leg from its first point; beyond its ends, on the straight
  // lines that continue its first and last pieces.
  engine::core::Vector2 pointAt(const Leg& leg, float s) const;
  float speedAt(const Leg& leg, float s) const;
  float lengthOf(const Leg& leg) const;
  engine::core::Vector2 endOf(const Leg& leg) const;
  // The way the car moves on the last piece of a leg.
  engine::core::Vector2 endDirection(const Leg& leg) const;
  // Distance along a leg of the point nearest to `at`, searched from `from` to `from + window`.
  float project(const Leg& leg, engine::core::Vector2 at, float from, float window) const;

  // Puts two legs after leg `index`: `distance` metres back out along its last piece, and in
  // again to its end, at `speed`.
  void addRetry(size_t index, float distance, float speed);

  static engine::core::Vector2 flat(const engine::core::Vector3& v) { return {v.x, v.z}; }

 private:
  std::vector<AutopilotRoute::Point> points_;
  std::vector<Leg> legs_;
};

}  // namespace game::autopilot
