/*
 * Plays animation clips by keeping one playback state per clip name. Each update moves the time of
 * the playing states, turns it into a clip time by the wrap mode and writes the sampled track
 * values through bindings. States are built lazily from the public clip fields, so lookups that
 * need the full list call ensureStates first. Bindings are resolved at the first apply after a
 * start and kept until the clip is started again or replaced. State pointers point into a vector,
 * so adding a state can invalidate them.
 */
#include "engine/render/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"

namespace engine::render {
namespace {
// Folds a growing time into a value that rises from 0 to length and falls back, with a period of
// twice the length. For length 2, t = 3 gives 2 - |3 - 2| = 1 on the way back, and t = 5 wraps to
// r = 1 and gives 1 again on the way up.
float pingPong(float t, float length) {
  float r = core::mathf::repeat(t, length * 2.0f);
  return length - std::fabs(r - length);
}
}  // namespace

void Animation::ensureStates() {
  auto addState = [this](const std::shared_ptr<AnimationClip>& c) {
    if (!c || findState(c->clipName())) return;
    AnimationState s;
    s.name = c->clipName();
    s.clip = c;
    states_.push_back(std::move(s));
  };
  // Skips the scan when the clip count is unchanged and the default clip has a state. The second
  // test catches a default clip swapped for one with a new name, which leaves the count as it was.
  if (knownClips_ == clips.size() + (clip ? 1 : 0) && (!clip || findState(clip->clipName()))) return;
  addState(clip);
  for (const auto& c : clips) addState(c);
  knownClips_ = clips.size() + (clip ? 1 : 0);
}

AnimationState* Animation::findState(std::string_view name) {
  for (AnimationState& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const AnimationState* Animation::findState(std::string_view name) const {
  for (const AnimationState& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void Animation::addClip(std::shared_ptr<AnimationClip> newClip, std::string name) {
  if (!newClip) return;
  if (name.empty()) name = newClip->clipName();
  // A name already in use keeps its state, with its time, speed and playing flag. The bindings
  // must be resolved again because they match the old clip's tracks by index.
  if (AnimationState* existing = findState(name)) {
    existing->clip = std::move(newClip);
    existing->bound = false;
    return;
  }
  AnimationState s;
  s.name = std::move(name);
  s.clip = std::move(newClip);
  states_.push_back(std::move(s));
}

std::shared_ptr<AnimationClip> Animation::getClip(std::string_view name) const {
  const_cast<Animation*>(this)->ensureStates();
  const AnimationState* s = findState(name);
  return s ? s->clip : nullptr;
}

int Animation::clipCount() const {
  const_cast<Animation*>(this)->ensureStates();
  return static_cast<int>(states_.size());
}

AnimationState* Animation::state(std::string_view name) {
  ensureStates();
  return findState(name);
}

bool Animation::play() {
  if (!clip) return false;
  return play(clip->clipName());
}

bool Animation::play(std::string_view name) {
  ensureStates();
  AnimationState* s = findState(name);
  if (!s) {
    core::Log::warning("[Animation]: '" + gameObject().name() + "' has no clip named '" + std::string(name) + "'");
    return false;
  }
  for (AnimationState& other : states_) {
    if (&other != s && other.playing) {
      other.playing = false;
      other.time = 0.0f;
    }
  }
  if (!s->playing) startState(*s);
  return true;
}

void Animation::startState(AnimationState& s) {
  s.playing = true;
  // Objects may have been added below the player since the clip last played.
  s.bound = false;
  // A time set on the state before play is kept, so backward playback can begin at the clip's end;
  // states stopped by this class are back at 0.
  apply(s, core::mathf::clamp(s.time, 0.0f, s.length()));
}

void Animation::stop() {
  for (AnimationState& s : states_) {
    s.playing = false;
    s.time = 0.0f;
  }
}

void Animation::stop(std::string_view name) {
  if (AnimationState* s = findState(name)) {
    s->playing = false;
    s->time = 0.0f;
  }
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing; });
}

bool Animation::isPlaying(std::string_view name) const {
  const AnimationState* s = findState(name);
  return s && s->playing;
}

WrapMode Animation::modeOf(const AnimationState& s) const {
  if (s.wrapMode != WrapMode::Default) return s.wrapMode;
  if (s.clip && s.clip->wrapMode != WrapMode::Default) return s.clip->wrapMode;
  if (wrapMode != WrapMode::Default) return wrapMode;
  return WrapMode::Once;
}

void Animation::apply(AnimationState& s, float clipTime) {
  if (!s.clip) return;
  if (!s.bound) {
    s.bindings.clear();
    // Tracks that resolve to nothing still get an entry, which keeps bindings[i] paired with
    // tracks[i].
    for (const AnimationTrack& track : s.clip->tracks) s.bindings.push_back(AnimationBindings::resolve(gameObject(), track));
    s.bound = true;
  }
  for (size_t i = 0; i < s.bindings.size() && i < s.clip->tracks.size(); ++i) {
    if (s.bindings[i].valid()) s.bindings[i].apply(s.clip->tracks[i].evaluate(clipTime));
  }
}

void Animation::sample() {
  for (AnimationState& s : states_) {
    if (s.playing) apply(s, core::mathf::clamp(s.time, 0.0f, s.length()));
  }
}

void Animation::advance(float dt) {
  ensureStates();
  for (AnimationState& s : states_) {
    if (!s.playing) continue;
    s.time += dt * s.speed;
    float len = s.length();
    float t = 0.0f;
    switch (modeOf(s)) {
      case WrapMode::Loop:
        t = len > 0.0f ? core::mathf::repeat(s.time, len) : 0.0f;
        break;
      case WrapMode::PingPong:
        t = len > 0.0f ? pingPong(s.time, len) : 0.0f;
        break;
      case WrapMode::ClampForever:
        t = core::mathf::clamp(s.time, 0.0f, len);
        break;
      default:
        // The end depends on the direction. With length 1 and speed 1, a time of 1.1 ends the clip
        // on frame time 1; with speed -1, it ends on reaching 0.
        if (s.speed >= 0.0f ? s.time >= len : s.time <= 0.0f) {
          // A clip played once ends on its last frame and rewinds.
          apply(s, s.speed >= 0.0f ? len : 0.0f);
          s.playing = false;
          s.time = 0.0f;
          // Skips the apply below, which would put the object back on the first frame.
          continue;
        }
        t = s.time;
    }
    apply(s, t);
  }
}

void Animation::onEnable() {
  if (playAutomatically && clip) play();
}

void Animation::update() { advance(core::Time::deltaTime()); }

void Animation::registerType() {
  registerWrapModeNames();
  core::registerComponent<Animation>("Animation")
      .field("clip", &Animation::clip)
      .field("clips", &Animation::clips)
      .field("playAutomatically", &Animation::playAutomatically)
      .field("wrapMode", &Animation::wrapMode);
}

}  // namespace engine::render
