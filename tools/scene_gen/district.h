#pragma once
// The canal district as its compact source describes it, beyond the streets, quays and kerbs
// that its `Building` part holds: the canal water, the house fronts along the streets, the
// viaducts that cross over streets and canals, the tunnels, and the street lamps with the way
// each one is lit.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "tools/scene_gen/building.h"

namespace scene_gen {

struct Facade {
  Vector2 from, to;     // along x or along z, on the house front
  Vector2 face;         // the way the front looks, towards the street
  float base = 0.0f, height = 9.0f;  // above the street
  std::string material;  // under Materials/Channel/
};

// A deck that crosses over streets and water: its underside, its thickness, its piers.
struct Viaduct {
  Area area;
  float underside = 5.2f, thickness = 1.0f;
  std::vector<Vector2> piers;
  float pierSize = 1.2f;
};

// A covered stretch of street: the roof from `height` up by `thickness`.
struct Tunnel {
  Area area;
  float height = 4.4f, thickness = 1.2f;
};

// A lamp as `ChannelBlinkLight` runs it.
struct StreetLamp {
  Vector3 head;          // where the light sits
  bool hanging = false;  // under a roof, not on a post
  std::string option;    // "Off", "Permanent", "Blink"
  std::string jumpIn;    // "Instant", "Randomized", "Explicit"
  float explicitTime = 0.35f;
  float playbackSpeed = 1.0f;
};

class District {
 public:
  // Throws std::runtime_error naming the place of a problem.
  static District fromJson(const nlohmann::json& source, const Building& streets);

  float waterLevel() const { return waterLevel_; }
  const std::vector<Area>& water() const { return water_; }
  float flowingSpeed() const { return flowingSpeed_; }
  const std::vector<Facade>& facades() const { return facades_; }
  const std::vector<Viaduct>& viaducts() const { return viaducts_; }
  const std::vector<Tunnel>& tunnels() const { return tunnels_; }
  const std::vector<StreetLamp>& lamps() const { return lamps_; }
  // The lamps as the car park's "lamps" list gives them (post or fixture, obstacle and baked
  // light; the lens and glow are the lamp objects'), added to `buildingSource` before the
  // streets are read from it.
  static void addLampPosts(nlohmann::json& buildingSource);
  // The roof over (x, z), if any: its name; empty under open sky.
  std::string roofOver(float x, float z) const;

 private:
  float waterLevel_ = -1.4f;
  float flowingSpeed_ = -0.05f;
  std::vector<Area> water_;
  std::vector<Facade> facades_;
  std::vector<Viaduct> viaducts_;
  std::vector<Tunnel> tunnels_;
  std::vector<StreetLamp> lamps_;
};

}  // namespace scene_gen
