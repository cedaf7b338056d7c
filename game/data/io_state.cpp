/*
 * Holds the selected car, theme and mission, turns them into a scene name and decides which cars
 * and themes are open. A selection is first fitted to the catalogue, so the scene name is built
 * from entries that exist. The lock checks compare earned stars with the catalogue's requirements,
 * and specialCondState covers two cars with a rule of their own.
 */
#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "game/data/io.h"

namespace game::data {
namespace {

// Zero-based places in IO::Car; they must follow the catalogue's order, because specialCondState
// finds the car by name but its star requirement by these numbers.
constexpr int kLawIndex = 4;
constexpr int kBoltIndex = 5;

struct Selection {
  int car;      // 1-based, as stored
  int theme;    // 0-based
  int mission;  // 1-based
};

int count(size_t n) { return static_cast<int>(n); }

// A damaged store can hold a selection outside the catalogue; the nearest valid one is used so
// that a scene of the game is always named.
Selection validSelection() {
  Selection stored{IO::State::LoadCar(), IO::State::LoadTheme(), IO::State::LoadMission()};
  Selection s;
  // The order matters: the car decides how many themes there are, and the theme how many missions.
  // With six cars, a stored 9 becomes 6. Each list needs at least one entry, since std::clamp
  // requires the lower bound not to exceed the upper.
  s.car = std::clamp(stored.car, 1, count(IO::Car.size()));
  const CarState& car = IO::Car[s.car - 1];
  s.theme = std::clamp(stored.theme, 0, count(car.Theme.size()) - 1);
  s.mission = std::clamp(stored.mission, 1, count(car.Theme[s.theme].Mission.size()));
  // The correction is not written back, so the warning comes with each call until a valid
  // selection is stored.
  if (s.car != stored.car || s.theme != stored.theme || s.mission != stored.mission) {
    engine::core::Log::warning("[IO]: Stored selection (car " + std::to_string(stored.car) + ", theme " +
                               std::to_string(stored.theme) + ", mission " + std::to_string(stored.mission) +
                               ") is outside the catalogue; using car " + std::to_string(s.car) + ", theme " +
                               std::to_string(s.theme) + ", mission " + std::to_string(s.mission) + ".");
  }
  return s;
}

bool validCar(int index) { return index >= 0 && index < count(IO::Car.size()); }

}  // namespace

int32_t IO::State::LoadCar() { return loadCar_.get(); }
void IO::State::setLoadCar(int32_t value) { loadCar_.set(value); }
int32_t IO::State::LoadTheme() { return loadTheme_.get(); }
void IO::State::setLoadTheme(int32_t value) { loadTheme_.set(value); }
int32_t IO::State::LoadMission() { return loadMission_.get(); }
void IO::State::setLoadMission(int32_t value) { loadMission_.set(value); }

std::string IO::State::getLoadString() {
  Selection s = validSelection();
  const CarState& car = IO::Car[s.car - 1];
  const Themes& theme = car.Theme[s.theme];
  // For the car "Law" and the theme "Carpark" this gives "Carpark_Law", or "Carpark_" and the
  // mission's prefix when the theme asks for one.
  if (theme.NameRequirePrefix) return theme.Name + "_" + theme.Mission[s.mission - 1].Prefix;
  return theme.Name + "_" + car.Name;
}

// Cars and themes outside the catalogue count as locked: there is nothing to play behind them.
bool IO::State::carLockState(int index) {
  // The index counts from 0 here, unlike the stored car, and the first car is free.
  if (index < 1) return false;
  if (!validCar(index)) return true;
  // The stars earned with the car before this one count: with 20 required, 19 keep it locked and
  // 20 open it.
  return Ranking::getOverallRank(IO::Car[index - 1].Name) < IO::Car[index].requiredStars;
}

bool IO::State::themeLockState(int index, int themeIndex) {
  if (themeIndex < 1) return false;
  if (!validCar(index) || themeIndex >= count(IO::Car[index].Theme.size())) return true;
  const CarState& car = IO::Car[index];
  // A theme opens through the stars of the preceding theme of the same car.
  return Ranking::getThemeRank(car.Name, themeIndex - 1) < car.Theme[themeIndex].requiredStars;
}

// True means the condition is met, the opposite sense of the two lock checks above; a name without
// a special rule gives false.
bool IO::State::specialCondState(std::string_view carName) {
  if (carName == "Law") {
    // Twelve or more open this car whatever the star total is.
    if (engine::platform::PreferenceStore::current().getInt("sys_sct", 0) > 11) return true;
    return Ranking::getTotalRank() >= IO::Car[kLawIndex].requiredStars;
  }
  if (carName == "Bolt") return Ranking::getTotalRank() >= IO::Car[kBoltIndex].requiredStars;
  return false;
}

void IO::State::resetCaches() {
  loadCar_.reset();
  loadTheme_.reset();
  loadMission_.reset();
}

}  // namespace game::data
