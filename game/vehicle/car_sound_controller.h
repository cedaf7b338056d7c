#pragma once
// The player car's sound: the engine start, idle and load loops that follow engine speed and
// throttle, an optional extra engine layer, brake noise and squeal, tyre skid, wind, crash and
// scrape sounds, and the turn-signal sounds the car behaviour plays.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/vehicle/axles.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/vehicle/drivetrain.h"

namespace game::vehicle {

class CarBehavior;

class CarSoundController : public engine::core::Component {
 public:
  // One sound: the source that plays it and the clip, volume and pitch it gets.
  struct CarAudio {
    engine::core::Ref<engine::audio::AudioSource> source;
    std::shared_ptr<engine::audio::AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
  };
  // The extra engine layer: transmission whine, reverse whine or turbo.
  struct EngineBlending {
    enum class Type { None = 0, OnlyInReverse = 1, Transmission = 2, TurboInjection = 3 };
    Type type = Type::None;
    engine::core::Ref<engine::audio::AudioSource> source;
    std::shared_ptr<engine::audio::AudioClip> clip;
    float volume = 0.5f;
    float pitch = 0.5f;
  };
  struct BlinkAudio {
    engine::core::Ref<engine::audio::AudioSource> On;
    engine::core::Ref<engine::audio::AudioSource> Off;
    engine::core::Ref<engine::audio::AudioSource> Loop;
  };

  CarAudio Throttle;
  bool loudThrottle = false;
  bool usingMinPitch = false;
  float loudThrottleMinVolume = 0.5f;
  float ThrottleMinPitch = 1.0f;
  CarAudio Idle;
  bool loudIdle = false;
  bool usingIdleMinPitch = false;
  float loudIdleMinVolume = 0.5f;
  float IdleMinPitch = 1.0f;
  EngineBlending EngineBlend;
  CarAudio StartEngine;
  float BlendFactor = 0.2f;  // the loops start when this share of the start sound is left
  CarAudio Brake;
  CarAudio BrakeSplitFx;
  CarAudio Skid;
  CarAudio CrashFast;
  CarAudio CrashSlow;
  CarAudio Scrape;
  CarAudio Wind;
  BlinkAudio blinker;
  bool blinkerAudioIsUsable = true;
  engine::core::Ref<engine::vehicle::CarController> carController;
  std::vector<engine::core::Ref<engine::audio::AudioSource>> allSources;  // muted until the start sound played

  static void registerType();

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onCollisionEnter(const engine::physics::Collision& collision) override;
  void onCollisionStay(const engine::physics::Collision& collision) override;
  void onCollisionExit(const engine::physics::Collision& collision) override;

  engine::core::Routine startingDelay();

  float volumeFactor() const { return volumeFactor_; }
  bool brakeSplitCharged() const { return brakeSplitCharged_; }

 private:
  void findReferences();
  void prepareSources();
  void idleLoop(float r, float t);
  void throttleLoop(float r, float t);
  void engineLayer(float r, float t, float dt);
  void brakeSqueal(float speed, float dt);
  void skid();
  void wind(float speed);
  float scrapeVolume(const engine::physics::Collision& collision, float divisor) const;
  static void give(const CarAudio& audio);

  engine::core::Ref<engine::vehicle::CarDynamics> dynamics_;
  engine::core::Ref<engine::vehicle::Drivetrain> drivetrain_;
  engine::core::Ref<engine::vehicle::Axles> axles_;
  engine::core::Ref<CarBehavior> behavior_;
  float volumeFactor_ = 0.0f;
  bool brakeSplitCharged_ = false;
};

}  // namespace game::vehicle
