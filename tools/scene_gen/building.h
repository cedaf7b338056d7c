#pragma once
// The car park as its compact source describes it: deck levels, floor areas, walls with their
// openings, pillars, the ramp, bay rows, kerbs, lamps, signs, floor arrows and parked cars.
// Answers what the tracks need from it: where a bay is and which way it faces, how high the
// ground is at a point, and what a car must not touch.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace scene_gen {

using engine::core::Vector2;
using engine::core::Vector3;

// A rectangle on the ground plane: x0..x1 by z0..z1.
struct Area {
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  float width() const { return x1 - x0; }
  float depth() const { return z1 - z0; }
  bool contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

// Something a car must keep clear of: a rectangle in plan, turned by `yaw` (degrees, clockwise
// seen from above), standing from y0 to y1.
struct Obstacle {
  std::string label;
  Vector2 center;  // x, z
  Vector2 half;    // half the size along its own x and z
  float yaw = 0.0f;
  float y0 = 0.0f, y1 = 0.0f;
};

struct FloorArea {
  std::string level;
  Area area;
  std::string surface;  // "asphalt" or "concrete"
};

struct Opening {
  float from = 0.0f, to = 0.0f;  // metres along the wall from its start
  float sill = 0.0f, head = 0.0f;  // heights above the wall's base
};

struct Wall {
  std::string label;
  Vector2 from, to;  // the wall's line (its middle); axis-aligned
  float base = 0.0f, top = 0.0f;
  float thickness = 0.3f;
  bool outer = false;  // its outside face is never seen from the car park and is left out
  Vector2 inside;      // the side that faces the car park (outer walls)
  std::vector<Opening> openings;
};

struct Pillar {
  Vector2 at;
  float base = 0.0f, top = 0.0f;
  float size = 0.6f;
};

// A row of bays: starts at `origin` on the aisle's edge and runs along `along`; the bays reach
// `depth` metres away from the aisle, towards `into`.
struct BayRow {
  std::string id;
  std::string level;
  Vector2 origin;
  Vector2 along, into;
  int count = 0;
  float width = 3.0f, depth = 5.4f;
  bool parallel = false;
};

// One bay: its middle on the ground and the direction from the aisle into it.
struct Bay {
  std::string ref;
  std::string level;
  Vector3 center;
  Vector2 into, along;
  float width = 0.0f, depth = 0.0f;
  bool parallel = false;
};

// The ramp: a lane between z0 and z1 that falls from `topX` (upper level) to `bottomX` (lower
// level), gently for `transition` metres at either end.
struct Ramp {
  float topX = 0.0f, bottomX = 0.0f;
  float z0 = 0.0f, z1 = 0.0f;
  float transition = 3.0f;
  float kerbWidth = 0.3f, kerbHeight = 0.15f;
  std::string topLevel, bottomLevel;
};

struct Kerb {
  std::string level;
  Area area;
  float height = 0.15f;
};

struct Lamp {
  std::string kind;  // "post" (on the open deck) or "ceiling"
  std::string level;
  Vector2 at;
  float yaw = 0.0f;
  bool fixtureOnly = false;  // its lens and glow are objects of the scene that switch them
};

struct Sign {
  std::string level;
  Vector3 at;          // middle of the panel, height above its level
  float facing = 0.0f;  // yaw of the panel's front
  float arrow = 0.0f;   // the arrow's direction on the panel, degrees clockwise from up
  Vector2 size{1.6f, 0.6f};
};

struct FloorArrow {
  std::string level;
  Vector2 at;
  float heading = 0.0f;
};

struct ParkedCar {
  std::string bay;
  std::string prefab;
  bool facingOut = false;  // parked nose out (reversed in)
};

class Building {
 public:
  // Throws std::runtime_error naming the place of a problem.
  static Building fromJson(const nlohmann::json& source);

  float level(const std::string& name) const;
  const std::map<std::string, float>& levels() const { return levels_; }
  float slab() const { return slab_; }
  float clearHeight() const { return clearHeight_; }
  // Throws for an unknown bay ("U.S1.4": level letter, row, index).
  Bay bay(const std::string& ref) const;
  std::optional<Bay> findBay(const std::string& ref) const;
  // The ground under (x, z) for a car on `level`: the ramp where it is and reachable from that
  // level, else the level (a deck over the ramp's covered end is not the ramp).
  float groundAt(const std::string& level, float x, float z) const;
  bool onRamp(float x, float z) const;
  // On the ramp's lane, unless a deck of `level` covers the ramp there.
  bool onRampFrom(const std::string& level, float x, float z) const;
  // The ramp's surface height over the whole lane.
  float rampHeight(float x) const;

  const std::vector<FloorArea>& floors() const { return floors_; }
  const std::vector<Area>& slabsOf(const std::string& level) const;
  const std::vector<Area>& ceilings() const { return ceilings_; }
  const std::vector<Wall>& walls() const { return walls_; }
  const std::vector<Pillar>& pillars() const { return pillars_; }
  const std::vector<BayRow>& rows() const { return rows_; }
  const Ramp& ramp() const { return ramp_; }
  const std::vector<Kerb>& kerbs() const { return kerbs_; }
  const std::vector<Lamp>& lamps() const { return lamps_; }
  const std::vector<Sign>& signs() const { return signs_; }
  const std::vector<FloorArrow>& arrows() const { return arrows_; }
  const std::vector<ParkedCar>& parked() const { return parked_; }
  // Plan size of a parked car, for clearance checks.
  Vector2 parkedCarSize() const { return parkedCarSize_; }
  // The material under Materials/Carpark/ that this car park paints a surface with: its own
  // colours where its source names one, the shared material otherwise.
  std::string material(const std::string& surface) const;

  // Everything fixed a car can touch: walls, pillars, kerbs, lamp posts, parked cars.
  std::vector<Obstacle> obstacles() const;
  // The obstacle a parked car in `bay` makes.
  Obstacle parkedCarObstacle(const ParkedCar& car) const;
  float parkedCarYaw(const ParkedCar& car) const;

 private:
  std::map<std::string, float> levels_;
  float slab_ = 0.3f;
  float clearHeight_ = 3.9f;
  std::vector<FloorArea> floors_;
  std::map<std::string, std::vector<Area>> slabs_;
  std::vector<Area> ceilings_;
  std::vector<Wall> walls_;
  std::vector<Pillar> pillars_;
  std::vector<BayRow> rows_;
  Ramp ramp_;
  std::vector<Kerb> kerbs_;
  std::vector<Lamp> lamps_;
  std::vector<Sign> signs_;
  std::vector<FloorArrow> arrows_;
  std::vector<ParkedCar> parked_;
  Vector2 parkedCarSize_{4.3f, 1.85f};
  std::map<std::string, std::string> materials_;
};

// Yaw in degrees (clockwise from +z seen from above) of a ground direction, and back.
float yawOf(const Vector2& direction);
Vector2 directionOf(float yawDegrees);

}  // namespace scene_gen
