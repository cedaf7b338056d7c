/*
 * Picks the merge rule of a preference key from the key's text alone. Rank keys, announcement keys
 * and card keys keep the larger value, a difficulty key is tied to its rank key, and the rest are
 * replaced. Rank keys are recognised with the car names in the catalogue, so IO::Car must be
 * filled before ruleFor is asked.
 */
#include "game/data/preference_merge.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/data/io.h"

namespace game::data {
namespace {

using engine::platform::MergeRule;

bool isNumber(std::string_view text) {
  // Nine digits are sure to fit a 32-bit integer; the empty text needs its own test because all_of
  // accepts it.
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isCarName(std::string_view name) {
  return std::any_of(IO::Car.begin(), IO::Car.end(), [&](const CarState& car) { return car.Name == name; });
}

// Car name, "_", theme, "_", mission: the shape of every rank key (names hold no "_").
bool isRankKey(std::string_view key) {
  // The key is split from the right: "Law_1_3" has its last "_" at 5 and the one before at 3,
  // which leaves car "Law", theme 1 and mission 3.
  size_t missionAt = key.rfind('_');
  // At position 0 there is no room for a car and a theme, and missionAt - 1 below would wrap
  // around.
  if (missionAt == std::string_view::npos || missionAt == 0) return false;
  size_t themeAt = key.rfind('_', missionAt - 1);
  if (themeAt == std::string_view::npos) return false;
  return isNumber(key.substr(missionAt + 1)) && isNumber(key.substr(themeAt + 1, missionAt - themeAt - 1)) &&
         isCarName(key.substr(0, themeAt));
}

constexpr std::array<std::string_view, 5> kAnnouncedCars{"CargoE", "StrongE", "RapidE", "LawE", "BoltE"};
constexpr std::array<std::string_view, 2> kCardKeys{"sys_sct", "sys_scdesc"};
constexpr std::string_view kCollectedCardPrefix = "sys_scc_";
constexpr std::string_view kDifficultySuffix = "_d";

}  // namespace

MergeRule PreferenceMerge::ruleFor(std::string_view key) {
  if (isRankKey(key)) return MergeRule::keepMax();
  // The difficulty belongs to the rank: it rises only with it, or at an equal rank.
  if (key.ends_with(kDifficultySuffix)) {
    // "Law_1_3_d" fails the first test because "d" is no number; without the suffix it names the
    // rank "Law_1_3" that governs it.
    std::string_view rank = key.substr(0, key.size() - kDifficultySuffix.size());
    if (isRankKey(rank)) return MergeRule::keepMax(std::string(rank));
  }
  bool grows = std::find(kAnnouncedCars.begin(), kAnnouncedCars.end(), key) != kAnnouncedCars.end() ||
               std::find(kCardKeys.begin(), kCardKeys.end(), key) != kCardKeys.end() ||
               key.starts_with(kCollectedCardPrefix);
  return grows ? MergeRule::keepMax() : MergeRule::replace();
}

}  // namespace game::data
