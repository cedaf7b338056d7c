#pragma once
// The final result of the mission played last: filled by the level run once a win is ranked and
// stored or a failure dialog starts, and printed as one line by autopilot runs; or the reason why
// the mission could not start at all.
#include <cstdint>
#include <string>

namespace game::mission {

class MissionOutcome {
 public:
  enum class Result { None, Won, Failed, Unplayable };

  static void setWon(int32_t rank, int32_t lives, float elapsedSeconds);
  // reason: "lives", "time" or "stuck".
  static void setFailed(std::string reason);
  // The mission's scene cannot be played (say, its track has no zones).
  static void setUnplayable(std::string reason);
  static void reset();

  static Result result() { return result_; }
  static bool isFinal() { return result_ != Result::None; }
  static int32_t rank() { return rank_; }
  static int32_t lives() { return lives_; }
  static float elapsed() { return elapsed_; }
  static const std::string& reason() { return reason_; }

  // "result: won rank=R lives=L time=E" (E with one decimal) or "result: failed reason=...";
  // empty while the mission has no final result, and for a mission that could not start.
  static std::string line();

 private:
  static inline Result result_ = Result::None;
  static inline int32_t rank_ = 0;
  static inline int32_t lives_ = 0;
  static inline float elapsed_ = 0.0f;
  static inline std::string reason_;
};

}  // namespace game::mission
