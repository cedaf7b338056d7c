#pragma once
// The clocks of the game. Game time and frame time are scaled by the time scale (0 freezes them
// and every timed wait); the application clock and the unscaled frame time are not. During a
// fixed step, deltaTime() is the fixed step length and time() the fixed-step time.
#include <cstdint>

namespace engine::core {

namespace detail {
struct TimeState {
  double time = 0.0;
  double fixedTime = 0.0;
  double unscaledTime = 0.0;
  double realtime = 0.0;
  double levelLoadTime = 0.0;
  double fixedAccumulator = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int64_t frameCount = 0;
  bool inFixed = false;
};
}  // namespace detail

class Time {
 public:
  static float time() { return static_cast<float>(s_.inFixed ? s_.fixedTime : s_.time); }
  static double timeAsDouble() { return s_.inFixed ? s_.fixedTime : s_.time; }
  static float deltaTime() { return s_.inFixed ? s_.fixedDeltaTime : s_.deltaTime; }
  static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  static float unscaledTime() { return static_cast<float>(s_.unscaledTime); }
  // Seconds since the application started (in headless runs: simulated frames).
  static float realtimeSinceStartup() { return static_cast<float>(s_.realtime); }
  static double realtimeAsDouble() { return s_.realtime; }
  // Scaled seconds since the current scene was loaded.
  static float timeSinceLevelLoad() { return static_cast<float>(s_.time - s_.levelLoadTime); }
  static float fixedDeltaTime() { return s_.fixedDeltaTime; }
  static void setFixedDeltaTime(float dt) { s_.fixedDeltaTime = dt > 0.0001f ? dt : 0.0001f; }
  static float fixedTime() { return static_cast<float>(s_.fixedTime); }
  static float timeScale() { return s_.timeScale; }
  static void setTimeScale(float scale) { s_.timeScale = scale < 0.0f ? 0.0f : scale; }
  static int64_t frameCount() { return s_.frameCount; }
  static bool inFixedTimeStep() { return s_.inFixed; }
  // The longest frame the game time advances by (a stalled frame does not explode physics).
  static float maximumDeltaTime() { return s_.maximumDeltaTime; }
  static void setMaximumDeltaTime(float dt) { s_.maximumDeltaTime = dt; }

 private:
  friend class World;
  static inline detail::TimeState s_;
};

}  // namespace engine::core
