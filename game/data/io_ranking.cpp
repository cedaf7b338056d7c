#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "game/data/io.h"

namespace game::data {
namespace {

using engine::core::Log;
using engine::platform::PreferenceStore;

// The last catalogue car of that name; the first car when none has it (its mission counts are
// used for names outside the catalogue).
const CarState& carNamed(std::string_view name) {
  for (auto it = IO::Car.rbegin(); it != IO::Car.rend(); ++it) {
    if (it->Name == name) return *it;
  }
  return IO::Car.front();
}

// A stored value, or a new 0 with a warning when the key is missing.
int32_t readOrCreate(const std::string& key) {
  PreferenceStore& store = PreferenceStore::current();
  if (store.hasKey(key)) return store.getInt(key, 0);
  store.setInt(key, 0);
  Log::warning("[IO]: Requested key not found: " + key);
  return 0;
}

// Stars of the missions of one theme, read under the given car name.
int32_t themeStars(std::string_view name, int themeID, const Themes& theme) {
  PreferenceStore& store = PreferenceStore::current();
  int32_t sum = 0;
  for (int mission = 1; mission <= static_cast<int>(theme.Mission.size()); ++mission) {
    // A missing key reads as 0 and adds nothing, so one read per key is enough.
    sum += std::clamp(store.getInt(IO::Ranking::rankKey(name, themeID, mission), 0), 0, 3);
  }
  return sum;
}

// Calls visit(carName, theme, mission) for every mission of the catalogue in order.
template <class Visit>
void forEachMission(Visit visit) {
  for (const CarState& car : IO::Car) {
    for (int theme = 0; theme < static_cast<int>(car.Theme.size()); ++theme) {
      for (int mission = 1; mission <= static_cast<int>(car.Theme[theme].Mission.size()); ++mission) {
        visit(car.Name, theme, mission);
      }
    }
  }
}

}  // namespace

std::string IO::Ranking::rankKey(std::string_view car, int theme, int mission) {
  return std::string(car) + "_" + std::to_string(theme) + "_" + std::to_string(mission);
}

std::string IO::Ranking::difficultyKey(std::string_view car, int theme, int mission) {
  return rankKey(car, theme, mission) + "_d";
}

int32_t IO::Ranking::getMissionRank(std::string_view car, int theme, int mission) {
  return readOrCreate(rankKey(car, theme, mission));
}

int32_t IO::Ranking::getMissionDifficulty(std::string_view car, int theme, int mission) {
  return readOrCreate(difficultyKey(car, theme, mission));
}

int32_t IO::Ranking::getThemeRank(std::string_view car, int themeID) {
  const CarState& entry = carNamed(car);
  if (themeID < 0 || themeID >= static_cast<int>(entry.Theme.size())) return 0;
  return themeStars(car, themeID, entry.Theme[themeID]);
}

int32_t IO::Ranking::getOverallRank(std::string_view car) {
  const CarState& entry = carNamed(car);
  int32_t sum = 0;
  for (int theme = 0; theme < static_cast<int>(entry.Theme.size()); ++theme) {
    sum += themeStars(car, theme, entry.Theme[theme]);
  }
  return sum;
}

int32_t IO::Ranking::getTotalRank() {
  int32_t sum = 0;
  for (const CarState& car : IO::Car) sum += getOverallRank(car.Name);
  return sum;
}

void IO::Ranking::setRank(std::string_view car, int theme, int mission, int32_t setToRank, int32_t difficulty) {
  PreferenceStore& store = PreferenceStore::current();
  store.setInt(rankKey(car, theme, mission), setToRank);
  store.setInt(difficultyKey(car, theme, mission), difficulty);
}

void IO::Ranking::RankRESET() {
  forEachMission([](const std::string& car, int theme, int mission) {
    PreferenceStore& store = PreferenceStore::current();
    std::string key = rankKey(car, theme, mission);
    store.setInt(key, 0);
    store.setInt(key + "_d", 0);
    Log::warning("[IO]: KEY '" + key + "' WAS RESET TO 0[UNPLAYED].");
  });
}

void IO::Ranking::checkPatchedMissions() {
  forEachMission([](const std::string& car, int theme, int mission) {
    PreferenceStore& store = PreferenceStore::current();
    std::string key = rankKey(car, theme, mission);
    if (!store.hasKey(key) || store.getInt(key, 0) < 0) {
      store.setInt(key, 0);
      Log::warning("[IO]: Mission '" + key + "' patched.");
    }
    if (!store.hasKey(key + "_d")) {
      store.setInt(key + "_d", 0);
      Log::warning("[IO]: Missing difficulty state on '" + key + "' fixed.");
    }
  });
}

}  // namespace game::data
