#pragma once
// The mission clock: the mission's time limit counted down in scene time from the moment the
// countdown ends.
namespace game::mission {

class MissionClock {
 public:
  MissionClock(float limit, float startedAt) : limit_(limit), startedAt_(startedAt) {}

  // Seconds left at scene time `now`; negative once the limit has passed.
  float remaining(float now) const { return limit_ - (now - startedAt_); }
  // Seconds the mission took when `remaining` were left.
  float elapsed(float remaining) const { return limit_ - remaining; }
  static bool outOfTime(float remaining) { return remaining <= 0.0f; }

 private:
  float limit_;
  float startedAt_;
};

}  // namespace game::mission
