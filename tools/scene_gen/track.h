#pragma once
// One mission track as its compact record gives it: where the car starts, the zones to clear in
// order (parking boxes in named bays, drive-through gates), sector timers, cones, hint points,
// secret cards,
// extra parked cars, the opening shot and the reference route, as legs of way points. A record's
// "note" says in words what the track asks of the player; nothing reads it.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "tools/scene_gen/building.h"
#include "tools/scene_gen/car_geometry.h"
#include "tools/scene_gen/traffic_chain.h"

namespace scene_gen {

struct Pose {
  std::string level;
  Vector3 position;  // on the ground
  float yaw = 0.0f;
};

struct Zone {
  enum class Kind { Park, Gate };
  int id = 0;
  Kind kind = Kind::Park;
  Pose pose;           // park: the car's heading once parked; gate: the way through
  Vector2 size;        // park: box width and length; gate: width and height
  int sectionTimeType = 0;  // 0 none, 1 start, 2 end
  float times[3] = {10.0f, 10.0f, 10.0f};  // easy, normal, hard
  bool canDisableSectorTime = false;
  std::string bay;
};

struct Hint {
  Pose pose;
  int showOnID = 1;
  int destoryOnIdCleared = 20;
};

// A secret card lying in the track; its number is unique over every track of the game.
struct Card {
  Pose pose;
  int id = 0;
};

struct Via {
  Vector2 at;
  float radius = 0.0f;  // 0: the leg's radius
  bool ahead = false;   // `at.x` metres along the way the car moves at the leg's start
};

struct Leg {
  bool reverse = false;
  std::vector<Via> via;
  bool toPark = false;  // ends stopped in the next parking zone
  Vector2 end;          // otherwise: ends stopped here
  float radius = 5.0f;
  float speed = 0.0f;     // cruise cap, m/s; 0: the default for the direction
  float approach = 2.5f;  // straight run into a parking zone, metres
};

struct Track {
  std::string name;
  Pose start;
  std::vector<Zone> zones;
  std::vector<Pose> cones;
  std::vector<Hint> hints;
  std::vector<Card> cards;
  std::vector<ParkedCar> parked;
  std::vector<Leg> legs;
  std::vector<TrafficCar> traffic;
  Vector3 shotCamera, shotTarget;  // the opening shot

  // Throws std::runtime_error naming the track and the place of a problem.
  static Track fromJson(const nlohmann::json& source, const Building& building, const CarGeometry& car);

  // Where the car root stands when its two points meet those of a parking zone.
  static Pose parkedRoot(const Zone& zone, const CarGeometry& car);
  // The zone's "front" and "rear" children, in the zone's space.
  static Vector3 zoneFront(const CarGeometry& car);
  static Vector3 zoneRear(const CarGeometry& car);
};

}  // namespace scene_gen
