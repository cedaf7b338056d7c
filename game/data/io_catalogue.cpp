// The catalogue's numbers: every car's missions with their reference times.
#include <utility>

#include "game/data/io.h"

namespace game::data {
namespace {

// Has to equal the size of IO::Car, which buildCatalogue() fills up to this count.
constexpr int kCars = 6;
constexpr int kCarparkMissions = 18;
constexpr int kChannelMissions = 6;
// Twenty minutes, the same for every mission.
constexpr float kTimeLimit = 1200.0f;

// Seconds; perfect is the shorter time of each pair.
struct Times {
  float perfect;
  float gold;
};

// channelRequiredStars goes to the car's Channel theme, requiredStars to the car itself.
struct CarRow {
  const char* name;
  bool requireSpecialCondition;
  int requiredStars;
  int channelRequiredStars;
};

// The row order is also the column order of both time tables, so a car's row and columns must move
// together: "Strong" is index 2, and its first Carpark mission reads {40, 49}. The names are part
// of the stored rank keys, so renaming a car would leave its ranks behind.
constexpr CarRow kCarRows[kCars] = {
    {"Common", false, 0, 15}, {"Cargo", false, 9, 15},  {"Strong", false, 12, 15},
    {"Rapid", false, 12, 15}, {"Law", true, 120, 6},    {"Bolt", true, 60, 15},
};

// TimePerfect / TimeGold by mission number (rows) and car (columns).
constexpr Times kCarpark[kCarparkMissions][kCars] = {
    {{500, 600}, {22, 35}, {40, 49}, {42, 52}, {52, 65}, {45, 55}},
    {{25, 35}, {42, 54}, {42, 51}, {65, 78}, {105, 122}, {68, 82}},
    {{17, 25}, {55, 68}, {26, 37}, {47, 59}, {75, 90}, {73, 88}},
    {{22, 30}, {78, 89}, {66, 80}, {80, 92}, {84, 99}, {63, 76}},
    {{16, 24}, {66, 76}, {35, 45}, {67, 80}, {90, 105}, {55, 65}},
    {{17, 25}, {55, 75}, {90, 105}, {36, 45}, {65, 76}, {49, 63}},
    {{34, 42}, {106, 130}, {62, 73}, {40, 50}, {54, 66}, {55, 68}},
    {{45, 55}, {120, 145}, {44, 60}, {42, 53}, {52, 65}, {83, 100}},
    {{35, 43}, {95, 110}, {80, 94}, {35, 43}, {85, 98}, {75, 90}},
    {{38, 46}, {62, 75}, {71, 84}, {70, 100}, {70, 82}, {89, 111}},
    {{66, 75}, {130, 160}, {91, 106}, {30, 38}, {70, 83}, {114, 132}},
    {{63, 75}, {135, 160}, {75, 86}, {83, 95}, {86, 95}, {74, 89}},
    {{85, 97}, {102, 125}, {90, 105}, {55, 64}, {61, 72}, {67, 85}},
    {{82, 94}, {63, 76}, {46, 57}, {67, 75}, {68, 80}, {54, 85}},
    {{74, 85}, {70, 85}, {67, 80}, {75, 88}, {82, 98}, {93, 110}},
    {{54, 66}, {39, 46}, {100, 125}, {67, 80}, {81, 93}, {72, 95}},
    {{85, 95}, {80, 92}, {76, 97}, {65, 73}, {47, 56}, {63, 83}},
    {{125, 160}, {55, 65}, {125, 145}, {108, 125}, {75, 90}, {139, 168}},
};

// Two missions in a row share a scene: mission 3 is index 2, hence "B".
constexpr const char* kChannelPrefix[kChannelMissions] = {"A", "A", "B", "B", "C", "C"};

constexpr Times kChannel[kChannelMissions][kCars] = {
    {{65, 100}, {77, 95}, {47, 67}, {57, 75}, {62, 85}, {55, 85}},
    {{57, 70}, {68, 85}, {56, 68}, {60, 80}, {65, 85}, {55, 85}},
    {{85, 100}, {81, 100}, {66, 80}, {100, 120}, {80, 100}, {90, 100}},
    {{63, 90}, {96, 120}, {64, 76}, {56, 75}, {60, 80}, {85, 110}},
    {{100, 120}, {79, 95}, {62, 80}, {90, 110}, {84, 120}, {67, 120}},
    {{90, 108}, {120, 150}, {85, 105}, {65, 85}, {85, 105}, {80, 115}},
};

// Joins the numbers that vary by mission with the common time limit.
Condition condition(std::string prefix, int lifes, Times times) {
  Condition c;
  c.Prefix = std::move(prefix);
  c.Lifes = lifes;
  c.TimePerfect = times.perfect;
  c.TimeGold = times.gold;
  c.TimeLimit = kTimeLimit;
  return c;
}

// The missions need no prefix and give 3 lives. Mission numbers start at 1 and the list at 0, so
// mission 10 is row 9.
Themes carparkTheme(int car) {
  Themes t;
  t.Name = "Carpark";
  t.NameRequirePrefix = false;
  t.requiredStars = 0;
  for (int m = 0; m < kCarparkMissions; ++m) t.Mission.push_back(condition("", 3, kCarpark[m][car]));
  return t;
}

// Here the scene name needs the mission's prefix, each mission gives 6 lives, and the stars
// required come from the car's row.
Themes channelTheme(int car) {
  Themes t;
  t.Name = "Channel";
  t.NameRequirePrefix = true;
  t.requiredStars = kCarRows[car].channelRequiredStars;
  for (int m = 0; m < kChannelMissions; ++m) t.Mission.push_back(condition(kChannelPrefix[m], 6, kChannel[m][car]));
  return t;
}

}  // namespace

// Runs during static initialisation; the tables it reads are constexpr, so they are ready by then.
std::array<CarState, 6> IO::buildCatalogue() {
  std::array<CarState, 6> cars;
  for (int i = 0; i < kCars; ++i) {
    cars[i].Name = kCarRows[i].name;
    cars[i].requireSpecialCondition = kCarRows[i].requireSpecialCondition;
    cars[i].requiredStars = kCarRows[i].requiredStars;
    // Carpark is theme 0 and Channel theme 1. The stored selection and the rank keys use these
    // indices, so the order must stay.
    cars[i].Theme = {carparkTheme(i), channelTheme(i)};
  }
  return cars;
}

}  // namespace game::data
