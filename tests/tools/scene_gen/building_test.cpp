// What a car must keep clear of in the car park: the ramp's kerbs follow its slope, so a deck
// above the ramp's lower end is free while the ramp itself stays fenced in; and where a car
// stands: a deck over the ramp's covered end is that deck, not the ramp under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/scene_gen/building.h"

namespace {

using scene_gen::Building;
using scene_gen::Obstacle;

// A ramp falling 4 m from x = 20 (upper) to x = 0 (lower) in the lane z 10..15.
Building rampBuilding() {
  return Building::fromJson(nlohmann::json::parse(R"({
    "levels": {"lower": 0.0, "upper": 4.0},
    "ramp": {"top": "upper", "bottom": "lower", "topX": 20, "bottomX": 0, "lane": [10, 15],
             "transition": 2, "kerbWidth": 0.3, "kerbHeight": 0.15}
  })"));
}

// The highest top of the ramp kerbs that stand over `x`.
float kerbTopAt(const Building& b, float x) {
  float top = -1e9f;
  for (const Obstacle& o : b.obstacles()) {
    if (o.label != "ramp kerb" || std::abs(o.center.x - x) > o.half.x) continue;
    top = std::max(top, o.y1);
  }
  return top;
}

TEST(BuildingTest, RampKerbsFollowTheSlope) {
  Building b = rampBuilding();
  EXPECT_NEAR(b.rampHeight(20.0f), 4.0f, 1e-4f);
  EXPECT_NEAR(b.rampHeight(0.0f), 0.0f, 1e-4f);
  // Near the bottom the kerb is a kerb's height above the ramp, far below the upper deck...
  EXPECT_LT(kerbTopAt(b, 1.0f), 1.0f);
  // ...near the top it stands over the upper level, where the ramp meets it...
  EXPECT_GT(kerbTopAt(b, 19.5f), 4.0f);
  // ...and at every piece it reaches above the ramp's own surface.
  for (float x : {2.5f, 7.5f, 12.5f, 17.5f}) EXPECT_GT(kerbTopAt(b, x), b.rampHeight(x)) << x;
}

TEST(BuildingTest, RampKerbsLineBothSidesOfTheLane) {
  Building b = rampBuilding();
  int south = 0, north = 0;
  for (const Obstacle& o : b.obstacles()) {
    if (o.label != "ramp kerb") continue;
    south += std::abs(o.center.y - 10.15f) < 1e-3f ? 1 : 0;
    north += std::abs(o.center.y - 14.85f) < 1e-3f ? 1 : 0;
  }
  EXPECT_EQ(south, 20);  // one a metre
  EXPECT_EQ(north, 20);
}

TEST(BuildingTest, TheGroundIsTheRampOnlyWhereTheLevelReachesIt) {
  // The upper deck covers the ramp's lower half (x below 10); the upper half is open.
  Building b = Building::fromJson(nlohmann::json::parse(R"({
    "levels": {"lower": 0.0, "upper": 4.0},
    "slabs": [{"level": "upper", "rect": [-10, 10, 10, 15]}, {"level": "lower", "rect": [-10, 0, 30, 15]}],
    "ramp": {"top": "upper", "bottom": "lower", "topX": 20, "bottomX": 0, "lane": [10, 15], "transition": 2}
  })"));
  struct Case {
    const char* level;
    float x;
    bool onRamp;
  };
  const Case cases[] = {
      {"upper", 5.0f, false},   // on the deck above the covered end
      {"upper", 15.0f, true},   // the open upper half, below the deck's height
      {"upper", 19.5f, true},   // near where the ramp meets the deck
      {"lower", 5.0f, true},    // in the tunnel, on the ramp
      {"lower", 15.0f, true},
      {"upper", 25.0f, false},  // beyond the ramp's end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " at x " + std::to_string(c.x));
    EXPECT_EQ(b.onRampFrom(c.level, c.x, 12.5f), c.onRamp);
    float expected = c.onRamp ? b.rampHeight(c.x) : b.level(c.level);
    EXPECT_NEAR(b.groundAt(c.level, c.x, 12.5f), expected, 1e-4f);
  }
}

}  // namespace
