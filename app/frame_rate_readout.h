#pragma once
// The frame rate on screen, at the top in the middle (clear of the mission HUD's corners): frames a second and milliseconds a frame, averaged over
// half a second of real time. Shown from the start with --fps; F3 shows and hides it.
#include <chrono>
#include <string>

#include "engine/core/frame_system.h"

namespace parking::app {

class FrameRateReadout final : public engine::core::FrameSystem {
 public:
  explicit FrameRateReadout(bool shown) : shown_(shown) {}

  void beginFrame() override;
  // Drawn first among the GUI, so the game's own GUI stays on top.
  void beginGui() override;

  // "62 fps  16.1 ms" for `frames` frames in `seconds`.
  static std::string caption(int frames, double seconds);

 private:
  using Clock = std::chrono::steady_clock;
  bool shown_;
  Clock::time_point windowStart_ = Clock::now();
  int frames_ = 0;
  std::string caption_ = "-- fps";
};

}  // namespace parking::app
