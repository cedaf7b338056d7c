/*
 * Gives the ad code a wall clock that reads the system time until set or advance freezes it.
 */
#include "game/ads/ad_clock.h"

namespace game::ads {

AdClock::TimePoint AdClock::now() {
  if (frozen_.load()) return TimePoint(Clock::duration(frozenAt_.load()));
  return Clock::now();
}

void AdClock::set(TimePoint t) {
  // Stored before the flag, so that a thread seeing frozen_ set never reads the initial 0.
  frozenAt_.store(t.time_since_epoch().count());
  frozen_.store(true);
}

// Freezes a running clock as well.
void AdClock::advance(Clock::duration d) { set(now() + d); }

void AdClock::useSystemClock() { frozen_.store(false); }

double AdClock::secondsSince(TimePoint t) {
  using Seconds = std::chrono::duration<double>;
  // Each side becomes a double before the subtraction; integer ticks would overflow for
  // TimePoint::min().
  return std::chrono::duration_cast<Seconds>(now().time_since_epoch()).count() -
         std::chrono::duration_cast<Seconds>(t.time_since_epoch()).count();
}

}  // namespace game::ads
