/*
 * Prints a line from the Drivetrain on its own game object whenever the scene clock reaches next_,
 * which then moves on by one interval, so late frames cause no drift.
 */
#include "app/demos/drive_test_probe.h"

#include <cstdio>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/vehicle/drivetrain.h"

namespace parking::app::demos {

using namespace engine;
using namespace engine::vehicle;

void DriveTestProbe::registerType() {
  core::registerComponent<DriveTestProbe>("DriveTestProbe").field("interval", &DriveTestProbe::interval);
}

void DriveTestProbe::update() {
  const Drivetrain* d = gameObject().getComponent<Drivetrain>();
  if (!d || interval <= 0.0f) return;
  double t = core::Time::timeSinceLevelLoad();
  if (next_ == 0.0) next_ = interval;
  // The tolerance accepts a clock that rounding left just short of the mark.
  if (t + 1e-6 < next_) return;
  std::printf("t=%.2f speed=%.1f km/h gear=%d rpm=%.0f\n", next_, d->speed() * 3.6f, d->gear(), d->rpm());
  std::fflush(stdout);
  next_ += interval;
}

}  // namespace parking::app::demos
