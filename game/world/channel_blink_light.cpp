/*
 * Sets up one lamp at start from its option, its jump-in mode and the quality setting, and has no
 * per-frame work afterwards. The lamp's parts are its children named light and glow, whose
 * animations do the blinking. Playback speeds are set first, then the option decides whether parts
 * are removed, left as they are or animated, at once or through a delayed routine. The helpers
 * accept a missing object or animation and do nothing, so a lamp may lack either part.
 */
#include "game/world/channel_blink_light.h"

#include "engine/core/component_registry.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "game/data/io.h"
#include "game/world/scene_glow.h"

namespace game::world {

using engine::render::Animation;

namespace {

engine::core::GameObject* child(engine::core::Transform& t, const char* name) {
  engine::core::Transform* c = t.find(name);
  return c ? &c->gameObject() : nullptr;
}

void setSpeed(engine::core::GameObject* go, const char* state, float speed) {
  if (!go) return;
  if (auto* anim = go->getComponent<Animation>()) {
    // The speed belongs to the named state, so it can be set before that state is played.
    if (auto* s = anim->state(state)) s->speed = speed;
  }
}

void play(engine::core::GameObject* go, const char* state) {
  if (!go) return;
  if (auto* anim = go->getComponent<Animation>()) anim->play(state);
}

}  // namespace

void ChannelBlinkLight::start() {
  light = child(transform(), "light");
  glow = child(transform(), "glow");
  setSpeed(light.get(), kLightBlink, PlaybackSpeed);
  setSpeed(glow.get(), kGlowBlink, PlaybackSpeed);
  const int quality = data::IO::Settings::Quality();
  // Levels 0 and 1 lose the glow sprite; from 2 up it stays.
  const bool low = quality == 0 || quality == 1;
  switch (LightOption) {
    case LightOptions::Off:
      if (glow) engine::core::destroy(glow.get());
      if (light) engine::core::destroy(light.get());
      // Removes this component only; the object it sits on remains.
      engine::core::destroy(this);
      break;
    case LightOptions::Permanent:
      if (low) dropGlow();
      break;
    case LightOptions::Blink:
      // Blinking is limited to levels 0 to 3; at any other level both parts are left as they are.
      if (quality < 0 || quality > 3) break;
      if (JumpIn == JumpInOptions::Instant) {
        if (low) {
          dropGlow();
          play(light.get(), kLightBlink);
        } else {
          if (light) {
            if (auto* anim = light->getComponent<Animation>()) anim->play();
          }
          blinkGlow();
        }
      } else {
        // The glow goes before the wait, so when blinkAfter resumes, blinkGlow finds an empty
        // reference and only the light blinks.
        if (low) dropGlow();
        // Randomized draws between 0.1 and 4 seconds for each lamp, while Explicit uses
        // ExplicitTime, 0.35 unless changed.
        float delay = JumpIn == JumpInOptions::Randomized
                          ? engine::core::Random::shared().range(kRandomFrom, kRandomTo)
                          : ExplicitTime;
        startRoutine(blinkAfter(delay));
      }
      break;
  }
}

void ChannelBlinkLight::dropGlow() {
  if (glow) engine::core::destroy(glow.get());
  // Clearing the reference makes the later checks of glow fail without depending on when the
  // destroyed object really goes.
  glow.reset();
}

// The animation switches the glow on and off through its animSwitchOnOff.
void ChannelBlinkLight::blinkGlow() {
  if (!glow) return;
  play(glow.get(), kGlowBlink);
  // Set only once the blink starts, so during a start delay the sprite is not yet marked as driven
  // by the animation.
  if (auto* sprite = glow->getComponent<SceneGlow>()) sprite->AnimControlled = true;
}

engine::core::Routine ChannelBlinkLight::blinkAfter(float seconds) {
  co_await engine::core::waitSeconds(seconds);
  // Light and glow start in the same step after the wait, which keeps the two in time with each
  // other.
  play(light.get(), kLightBlink);
  blinkGlow();
}

void ChannelBlinkLight::registerType() {
  // The numbers repeat the enum's own values, so the two lists have to change together.
  engine::core::registerEnum<LightOptions>("ChannelBlinkLight/LightOptions",
                                           {{"Off", 0}, {"Permanent", 1}, {"Blink", 2}});
  engine::core::registerEnum<JumpInOptions>("ChannelBlinkLight/JumpInOptions",
                                            {{"Instant", 0}, {"Randomized", 1}, {"Explicit", 2}});
  engine::core::registerComponent<ChannelBlinkLight>("ChannelBlinkLight")
      .field("LightOption", &ChannelBlinkLight::LightOption)
      .field("PlaybackSpeed", &ChannelBlinkLight::PlaybackSpeed)
      .field("JumpIn", &ChannelBlinkLight::JumpIn)
      .field("ExplicitTime", &ChannelBlinkLight::ExplicitTime)
      .field("light", &ChannelBlinkLight::light)
      .field("glow", &ChannelBlinkLight::glow);
}

void ChannelLML::registerType() { engine::core::registerComponent<ChannelLML>("ChannelLML"); }

}  // namespace game::world
