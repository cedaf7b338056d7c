/*
 * Tests a track's things as flat outlines in plan against the obstacles near their height, and
 * gathers a line of text for each clash. check() runs the four groups in turn, and a problem in
 * one does not stop the next. Each group compares its outlines with the fixed obstacles from
 * fixedAt() and, separately, with parked cars, which are matched by floor height. Apart from the
 * problem list passed along, the methods share only the building and the car's measurements, which
 * they read.
 */
#include "tools/scene_gen/placement_check.h"

#include <algorithm>
#include <cmath>

#include "tools/scene_gen/swept_path_check.h"

namespace scene_gen {
namespace {

// How far above its floor a thing can touch what stands there (kerbs count, ceilings do not).
constexpr float kReach = 1.6f;
// The plan size of a gate's middle, where the car's body passes.
constexpr float kGateMiddle = 0.3f;
// Half the plan size of a cone's foot and of a card.
constexpr float kConeHalf = 0.18f;
constexpr float kCardHalf = 0.25f;

// A distance of zero counts as an overlap, so things that just touch are reported.
bool overlaps(const Obstacle& a, const Obstacle& b) { return SweptPathCheck::distance(a, b) <= 0.0f; }

// The level must match as well as the plan position, since floors of different storeys can lie
// above one another.
bool onAnyFloor(const Building& b, const Pose& p) {
  if (b.onRampFrom(p.level, p.position.x, p.position.z)) return true;
  return std::any_of(b.floors().begin(), b.floors().end(), [&](const FloorArea& f) {
    return f.level == p.level && f.area.contains(p.position.x, p.position.z);
  });
}

}  // namespace

// The root need not be the car's middle, so the centre is shifted along the heading to halfway
// between the bumpers: with bumpers at 3 and -1 it lies 1 ahead of the root.
Obstacle PlacementCheck::outline(const Pose& root) const {
  Vector2 h = directionOf(root.yaw);
  Vector2 at{root.position.x, root.position.z};
  return {"", at + h * ((car_.frontBumper() + car_.rearBumper()) * 0.5f), {car_.width * 0.5f, car_.length * 0.5f},
          root.yaw, root.position.y, root.position.y};
}

std::vector<Obstacle> PlacementCheck::fixedAt(float ground) const {
  std::vector<Obstacle> out;
  for (const Obstacle& o : building_.obstacles()) {
    // Parked cars are compared by the callers themselves; left in here, a building's car would be
    // found standing inside itself.
    if (o.label.rfind("parked car", 0) == 0) continue;
    // With the floor at 0, a kerb from 0 to 0.1 counts, while a slab whose top is at 0 and a beam
    // starting at 2.5 do not.
    if (o.y1 > ground + 0.02f && o.y0 < ground + kReach) out.push_back(o);
  }
  return out;
}

std::vector<Obstacle> PlacementCheck::parkedCars(const Track& track) const {
  std::vector<Obstacle> parked;
  for (const ParkedCar& p : building_.parked()) parked.push_back(building_.parkedCarObstacle(p));
  for (const ParkedCar& p : track.parked) parked.push_back(building_.parkedCarObstacle(p));
  return parked;
}

void PlacementCheck::checkZones(const Track& track, std::vector<std::string>& problems) const {
  std::vector<Obstacle> parked = parkedCars(track);
  for (const Zone& z : track.zones) {
    bool park = z.kind == Zone::Kind::Park;
    // A parking zone is judged by the car standing in it as its points ask.
    Obstacle box = park ? outline(Track::parkedRoot(z, car_))
                        : Obstacle{"", {z.pose.position.x, z.pose.position.z}, {kGateMiddle, kGateMiddle}, 0.0f,
                                   z.pose.position.y, z.pose.position.y};
    std::string what = (park ? "parking zone " : "gate ") + std::to_string(z.id);
    for (const Obstacle& o : fixedAt(z.pose.position.y)) {
      if (overlaps(box, o)) problems.push_back(what + " stands inside the " + o.label);
    }
    for (const Obstacle& o : parked) {
      // Cars whose base is half a metre or more away in height belong to another storey, even if
      // the outlines cross in plan.
      if (std::fabs(o.y0 - z.pose.position.y) < 0.5f && overlaps(box, o)) problems.push_back(what + " stands inside the " + o.label);
    }
  }
}

// The building's cars come first in the joint list and the track's after them, and both kinds are
// tested.
void PlacementCheck::checkParkedCars(const Track& track, std::vector<std::string>& problems) const {
  std::vector<ParkedCar> all = building_.parked();
  all.insert(all.end(), track.parked.begin(), track.parked.end());
  for (size_t i = 0; i < all.size(); ++i) {
    Obstacle car = building_.parkedCarObstacle(all[i]);
    for (const Obstacle& o : fixedAt(car.y0)) {
      if (overlaps(car, o)) problems.push_back(car.label + " stands inside the " + o.label);
    }
    // Looking only at earlier cars reports each pair once and never a car against itself: the
    // third car meets the first and second.
    for (size_t j = 0; j < i; ++j) {
      Obstacle other = building_.parkedCarObstacle(all[j]);
      if (std::fabs(other.y0 - car.y0) < 0.5f && overlaps(car, other)) {
        problems.push_back(car.label + " stands inside the " + other.label);
      }
    }
  }
}

// A start off its floor ends the check at once, as the tests that follow would say little about
// such a place.
void PlacementCheck::checkStart(const Track& track, std::vector<std::string>& problems) const {
  const Pose& s = track.start;
  if (!onAnyFloor(building_, s)) {
    problems.push_back("the start is off every floor of the level " + s.level);
    return;
  }
  Vector2 root{s.position.x, s.position.z};
  Obstacle car = outline(s);
  for (const Obstacle& o : fixedAt(s.position.y)) {
    if (overlaps(car, o)) problems.push_back("the start stands inside the " + o.label);
  }
  for (const ParkedCar& p : track.parked) {
    Obstacle o = building_.parkedCarObstacle(p);
    if (std::fabs(o.y0 - s.position.y) < 0.5f && overlaps(car, o)) problems.push_back("the start stands inside the " + o.label);
  }
  // A deck above the start, lower than the car is tall, shuts the car in.
  for (const auto& [level, y] : building_.levels()) {
    // A level's height is the top of its deck, so the slab's thickness is taken off. With the
    // start at 0, a deck at 1.6 and a slab of 0.3, the underside is at 1.3, too low for a car 1.5
    // tall.
    float underside = y - building_.slab();
    // Skips the deck the start stands on and those below it.
    if (underside <= s.position.y + 0.05f) continue;
    for (const Area& a : building_.slabsOf(level)) {
      if (a.contains(root.x, root.y) && underside - s.position.y < car_.height) {
        problems.push_back("the start is under a roof lower than the car, the deck of the level " + level);
        // One low deck is enough, so at most one roof problem is reported.
        return;
      }
    }
  }
}

void PlacementCheck::checkProps(const Track& track, std::vector<std::string>& problems) const {
  std::vector<Obstacle> parked = parkedCars(track);
  // Unlike the start, a prop off its floor is still tested for overlaps, so one prop can give
  // several lines.
  auto place = [&](const std::string& what, const Pose& p, float half) {
    Obstacle box{"", {p.position.x, p.position.z}, {half, half}, 0.0f, p.position.y, p.position.y};
    if (!onAnyFloor(building_, p)) problems.push_back(what + " is off every floor of the level " + p.level);
    for (const Obstacle& o : fixedAt(p.position.y)) {
      if (overlaps(box, o)) problems.push_back(what + " stands inside the " + o.label);
    }
    for (const Obstacle& o : parked) {
      if (std::fabs(o.y0 - p.position.y) < 0.5f && overlaps(box, o)) problems.push_back(what + " stands inside the " + o.label);
    }
  };
  // Cones are numbered from 1 by their order in the track, while cards go by their own id.
  for (size_t i = 0; i < track.cones.size(); ++i) place("cone " + std::to_string(i + 1), track.cones[i], kConeHalf);
  for (const Card& k : track.cards) place("card " + std::to_string(k.id), k.pose, kCardHalf);
}

// An empty result means that none of the checks found a problem.
std::vector<std::string> PlacementCheck::check(const Track& track) const {
  std::vector<std::string> problems;
  checkZones(track, problems);
  checkProps(track, problems);
  checkParkedCars(track, problems);
  checkStart(track, problems);
  return problems;
}

}  // namespace scene_gen
