#pragma once
// A traffic car's lights: brake, reverse, head lights and turn signals follow the engine state,
// the brake, the reversing task and hard steering or the driver's signal orders; after a contact
// that asks for it the hazard lights blink for good.
#include <memory>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::core {
class Transform;
}
namespace engine::render {
class Material;
}

namespace game::traffic {

class NpcCarController;
class NpcCarSound;
class NpcSimpleController;

class NpcLightFx : public engine::core::Component {
 public:
  struct LightEffect {
    engine::core::Ref<engine::core::GameObject> mesh;
    engine::core::Color glowColor = engine::core::Color::white();
    std::shared_ptr<engine::render::Material> glowSharedMaterial;
    float fadeSpeed = 4.0f;  // not consulted
    bool isOn = false;
  };

  LightEffect Brake;
  LightEffect Reverse;
  LightEffect BlinkerLeft;
  LightEffect BlinkerRight;
  LightEffect Headlight;
  engine::core::AnimationCurve IgnationModulation = engine::core::AnimationCurve::constant(0.0f, 1.0f, 1.0f);
  engine::core::AnimationCurve ShutdownModulation = engine::core::AnimationCurve::constant(0.0f, 1.0f, 1.0f);
  engine::core::Ref<engine::core::Transform> Shadow;  // not consulted
  bool overrideBlinkLeft = false;
  bool overrideBlinkRight = false;

  static constexpr float kBlinkPeriodHalf = 0.4f;

  static void registerType();

  void start() override;
  void update() override;

  bool hazardStarted() const { return hazardStarted_; }
  bool alreadyBlinking() const { return alreadyBlinking_; }
  float timeBeforeBlink() const { return timeBeforeBlink_; }

 private:
  static void show(LightEffect& light, bool on);
  void whileRunning();
  void restoreTints();
  engine::core::Routine modulate(engine::core::Ref<engine::audio::AudioSource> sound,
                                 const engine::core::AnimationCurve& curve);
  engine::core::Routine startLights();
  engine::core::Routine lightsOff();
  engine::core::Routine blink();
  engine::core::Routine hazardLight(bool parking);

  float timeBeforeBlink_ = 0.0f;
  float timeBeforeBlinkTeshold_ = 1.0f;
  float blinkTreshold_ = 0.3f;
  bool alreadyBlinking_ = false;
  bool startingUp_ = false;
  bool hazardStarted_ = false;
  engine::core::Ref<NpcCarController> controller_;
  engine::core::Ref<NpcCarSound> sound_;
  engine::core::Ref<NpcSimpleController> driver_;
};

}  // namespace game::traffic
