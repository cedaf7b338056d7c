#pragma once
// A lamp of a channel or tunnel: off, permanently lit or blinking, its glow sprite only at the
// higher quality levels, and with a start delay so that neighbouring lamps do not blink in step.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game::world {

class ChannelBlinkLight : public engine::core::Component {
 public:
  enum class LightOptions { Off = 0, Permanent = 1, Blink = 2 };
  enum class JumpInOptions { Instant = 0, Randomized = 1, Explicit = 2 };
  static constexpr const char* kLightBlink = "channel_lamp_blink";
  static constexpr const char* kGlowBlink = "channel_lamp_glow_blink";
  static constexpr float kRandomFrom = 0.1f;
  static constexpr float kRandomTo = 4.0f;

  LightOptions LightOption = LightOptions::Off;
  float PlaybackSpeed = 1.0f;
  JumpInOptions JumpIn = JumpInOptions::Instant;
  float ExplicitTime = 0.35f;
  engine::core::Ref<engine::core::GameObject> light;
  engine::core::Ref<engine::core::GameObject> glow;

  void start() override;

  static void registerType();

 private:
  void dropGlow();
  void blinkGlow();
  engine::core::Routine blinkAfter(float seconds);
};

// An empty marker of the channel scenes.
class ChannelLML : public engine::core::Component {
 public:
  static void registerType();
};

}  // namespace game::world
