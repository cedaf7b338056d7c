#pragma once
// Carries the consent service's answers from the plug-in's thread to the game thread, across
// scene loads: a frame system of the world that runs the queued work at the start of each frame.
#include <functional>

#include "engine/core/frame_system.h"
#include "game/ads/marshalled_events.h"

namespace game::flow {

class ConsentInbox final : public engine::core::FrameSystem {
 public:
  static ConsentInbox& instance();
  // Adds the inbox to the current world (each run's). Game thread.
  static void install();

  // Any thread.
  void post(std::function<void()> action);
  bool waiting() const { return events_.waiting(); }
  // Game thread: runs what was posted so far.
  void drain();

  void beginFrame() override { drain(); }

 private:
  game::ads::MarshalledEvents events_;
};

}  // namespace game::flow
