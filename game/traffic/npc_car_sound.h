#pragma once
// A traffic car's engine: its state (off, starting, running, stopping) and its sounds. A start
// sound switches the engine loops on, a stop sound ends them; idle, throttle, transmission and
// brake loops follow the vehicle model every physics step.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine::vehicle {
class Drivetrain;
}

namespace game::traffic {

class NpcCarController;

class NpcCarSound : public engine::core::Component {
 public:
  enum class EngineState { Undifined = 0, Start = 1, Run = 2, Stop = 3, Off = 4 };

  struct CarAudio {
    engine::core::Ref<engine::audio::AudioSource> source;
    float volume = 1.0f;
    float pitch = 1.0f;
  };

  CarAudio Throttle;
  bool loudThrottle = false;
  float loudThrottleMinVolume = 0.5f;
  CarAudio Idle;
  bool loudIdle = false;
  float loudIdleMinVolume = 0.5f;
  CarAudio Transmission;
  bool TransmissionInReverseOnly = false;
  CarAudio Brake;
  CarAudio StartEngine;
  float prerun = 0.4f;
  CarAudio StopEngine;
  EngineState engineState = EngineState::Undifined;
  std::vector<engine::core::Ref<engine::audio::AudioSource>> engineAudios;
  std::vector<engine::core::Ref<engine::audio::AudioSource>> allAudios;
  bool ignate = false;
  bool shutdown = false;

  static void registerType();

  void start() override;
  void fixedUpdate() override;

 private:
  engine::core::Routine startEngine();
  engine::core::Routine stopEngine();
  void stopAll();
  static float clipLength(const CarAudio& audio);
  void drive(float rpmShare, float engineThrottle);

  engine::core::Ref<engine::vehicle::Drivetrain> drivetrain_;
  engine::core::Ref<NpcCarController> controller_;
};

}  // namespace game::traffic
