/*
 * Counts a section down from its start time instead of summing frame steps, so uneven ticks add no
 * drift.
 */
#include "game/mission/sector_timer.h"

#include <algorithm>

#include "engine/core/mathf.h"

namespace game::mission {

namespace {
constexpr int kMostShown = 1000;
}

void SectorTimer::begin(float seconds, float now) {
  offset = now;
  enabled = true;
  total = seconds;
}

void SectorTimer::tick(float now) {
  if (!running()) return;
  // A total of 15 begun at 100 leaves 3 at 112.
  current = total - (now - offset);
  failed = current <= 0.0f;
}

int SectorTimer::shownSeconds() const {
  return std::clamp(engine::core::mathf::roundToInt(current), 0, kMostShown);
}

}  // namespace game::mission
