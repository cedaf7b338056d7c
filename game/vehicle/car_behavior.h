#pragma once
// What the player car does beyond the vehicle model: the drive assistance that shapes the
// throttle and sets the shift points, brake, reverse, head and turn lights with their glow,
// skid smoke, the blob shadow, its speed for the camera, and what the mission hears of it
// (MissionEvents): its speed, being stuck, and the collisions that cost lives.
#include <string>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/particle_system.h"
#include "engine/vehicle/axles.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/vehicle/drivetrain.h"
#include "game/vehicle/impact_judge.h"

namespace game::world {
class CarGlow;
}

namespace game::vehicle {

class CameraController;
class CarSoundController;
class MissionEvents;

class CarBehavior : public engine::core::Component {
 public:
  struct DriveAssistance {
    enum class UseMode { Off = 0, ProfileA = 1, ProfileB = 2 };
    // One gear of the drivetrain's table (0 reverse, 1 neutral, 2 first, ...).
    struct GearProfile {
      std::string name;
      float shiftDownRpm = 0.0f;
      float shiftUpRpm = 0.0f;
      // Throttle over engine speed / shiftUpRpm.
      engine::core::AnimationCurve accelCurve = engine::core::AnimationCurve::linear(0.0f, 0.5f, 1.0f, 0.5f);
    };
    UseMode useMode = UseMode::Off;
    std::vector<GearProfile> gearProfileA;  // theme 0
    std::vector<GearProfile> gearProfileB;  // theme 1
    std::vector<GearProfile> gears;         // the set in use
    bool active = false;
  };
  struct SkidSmoke {
    bool enable = false;
    float minSlipTime = 2.0f;
    engine::core::Ref<engine::render::ParticleSystem> RearLeft;
    engine::core::Ref<engine::render::ParticleSystem> RearRight;
  };
  using GlowList = std::vector<engine::core::Ref<world::CarGlow>>;
  struct LightFx {
    engine::core::Ref<engine::core::GameObject> brakeLights;
    GlowList brakeGlow;
    engine::core::Ref<engine::core::GameObject> reverseLights;
    GlowList reverseGlow;
    engine::core::Ref<engine::core::GameObject> blinkerLeft;
    GlowList blinkerLeftGlow;
    engine::core::Ref<engine::core::GameObject> blinkerRight;
    GlowList blinkerRightGlow;
    engine::core::Ref<engine::core::GameObject> headlights;
    GlowList headlightGlow;
    float blinkThreshold = 0.6f;       // steering that counts as a turn
    float minTimeBeforeBlink = 2.5f;   // seconds of turning before the signal starts
    engine::core::Ref<engine::core::GameObject> shadow;
    float shadowDepth = 0.05f;         // metres above the ground
  };

  DriveAssistance driveAssistance;
  SkidSmoke skidSmoke;
  LightFx lightFx;
  float slipTime = 0.0f;
  bool BlinkerSounds = true;
  float timeBeforeBlink = 0.0f;
  float rpm = 0.0f;
  float absVelo = 0.0f;
  float failTValue = 0.0f;
  bool blinker = false;
  bool blinking = false;
  bool glowVisible = true;
  bool immun = false;
  float overrideThrottle = 1.0f;  // what the pedals give for full throttle
  engine::physics::RaycastHit shadowHit;
  engine::core::Ref<engine::core::Transform> body;

  static void registerType();

  // The input controller that drives the car on `car`: the active one, or when none is active
  // the mobile one unless the car's selection is axis. The active one changes when the car's
  // selection does, so callers ask again every frame.
  static engine::vehicle::CarController* inputControllerOf(const engine::vehicle::CarDynamics* dynamics,
                                                           const engine::core::GameObject& car);

  void start() override;
  void update() override;
  void onCollisionEnter(const engine::physics::Collision& collision) override;
  void onCollisionExit(const engine::physics::Collision& collision) override;

  engine::core::Routine blink();
  engine::core::Routine grandImmunity(float duration);

 private:
  void findReferences();
  void setUpSkidSmoke();
  void setUpDriveAssistance();
  void assistDriving();
  void smokeTyres();
  void checkStuck();
  void updateLights();
  void updateTurning(float steering);
  void placeShadow();
  void reportSpeed();
  static bool costsNothing(const engine::physics::Collision& collision);
  static void switchGlow(const GlowList& glows, bool on);
  static bool rendererOn(const engine::core::Ref<engine::core::GameObject>& object);
  static void setRenderer(const engine::core::Ref<engine::core::GameObject>& object, bool on);
  void lightWhile(bool condition, const engine::core::Ref<engine::core::GameObject>& lights, const GlowList& glows);
  float steering() const;
  bool beyondThreshold(float steering) const;

  engine::core::Ref<engine::vehicle::Drivetrain> drivetrain_;
  engine::core::Ref<engine::vehicle::CarController> input_;
  engine::core::Ref<engine::vehicle::CarDynamics> dynamics_;
  engine::core::Ref<MissionEvents> mission_;
  engine::core::Ref<CarSoundController> sound_;
  engine::core::Ref<engine::vehicle::Axles> axles_;
  engine::core::Ref<CameraController> camera_;
  bool headlightsPending_ = false;
  ImpactJudge impacts_;
};

}  // namespace game::vehicle
