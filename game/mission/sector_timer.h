#pragma once
// The sector timer: a zone that begins a timed section starts it with the zone's time, the zone
// that ends the section stops it, and it fails when its time runs out first. Its fields are the
// level run's and are stored with the scene.
namespace game::mission {

struct SectorTimer {
  bool enabled = false;
  bool failed = false;
  float total = 15.0f;
  float current = 15.0f;
  float offset = 0.0f;  // scene time the section began

  void begin(float seconds, float now);
  void stop() { enabled = false; }
  bool running() const { return enabled && !failed; }
  // Counts down at scene time `now` while running; it fails once nothing is left.
  void tick(float now);
  // The whole seconds the display shows.
  int shownSeconds() const;
};

}  // namespace game::mission
