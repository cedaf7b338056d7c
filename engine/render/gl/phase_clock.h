#pragma once
// Times the parts of a frame for benchmarks: each lap first waits until the GPU has finished
// what it was given, so a part's time holds its drawing, not just the calls. Off, it costs
// nothing and every lap is 0. Internal to engine_render's OpenGL backend.
#include <chrono>

namespace engine::render::gl {

class PhaseClock {
 public:
  void setOn(bool on) { on_ = on; }
  // Starts the first lap.
  void start();
  // Milliseconds since the last lap (or the start), once the GPU is done.
  float lap();

 private:
  bool on_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace engine::render::gl
