#pragma once
// The wall clock of the ad components (when the last interstitial opened, how long ago that
// was). Tests freeze and move it; it is safe to read from the plug-in's thread.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace game::ads {

class AdClock {
 public:
  using Clock = std::chrono::system_clock;
  using TimePoint = Clock::time_point;

  static TimePoint now();
  // Freezes the clock at `t` until useSystemClock().
  static void set(TimePoint t);
  static void advance(Clock::duration d);
  static void useSystemClock();

  // Seconds from `t` to now, without overflow for the earliest time point.
  static double secondsSince(TimePoint t);

 private:
  static inline std::atomic<bool> frozen_{false};
  static inline std::atomic<Clock::rep> frozenAt_{0};
};

}  // namespace game::ads
