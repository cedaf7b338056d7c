#pragma once
// An animation player: named clips that drive properties of its object and the objects below
// it. It plays its default clip when enabled (playAutomatically), or any clip by name; playing a
// clip stops the others. Clips advance with the scaled frame time times their state's speed.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/animation_bindings.h"
#include "engine/render/animation_clip.h"

namespace engine::render {

// The playback of one clip on one player.
struct AnimationState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;
  float time = 0.0f;
  float speed = 1.0f;
  WrapMode wrapMode = WrapMode::Default;  // Default: the clip's, else the player's, else Once
  bool playing = false;
  float length() const { return clip ? clip->length() : 0.0f; }

 private:
  friend class Animation;
  std::vector<AnimationBindings::Binding> bindings;
  bool bound = false;
};

class Animation : public core::Component {
 public:
  std::shared_ptr<AnimationClip> clip;                 // the default clip
  std::vector<std::shared_ptr<AnimationClip>> clips;   // every clip it can play by name
  bool playAutomatically = true;
  WrapMode wrapMode = WrapMode::Default;

  // The default clip; false when there is none.
  bool play();
  // False (and a warning) when no clip has this name. A clip that is already playing goes on
  // from where it is; otherwise it starts from its beginning, its first frame applied at once.
  bool play(std::string_view name);
  // Stops every clip (and rewinds it); the properties keep their last values.
  void stop();
  void stop(std::string_view name);
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;

  // Adds a clip under a name (by default the clip's own name).
  void addClip(std::shared_ptr<AnimationClip> clip, std::string name = {});
  std::shared_ptr<AnimationClip> getClip(std::string_view name) const;
  int clipCount() const;
  // The playback state of a clip (speed, time, wrap mode), or null when there is none.
  AnimationState* state(std::string_view name);
  // Applies every playing clip at its current time.
  void sample();

  void onEnable() override;
  void update() override;
  // Advances by `dt` seconds (times each state's speed) and applies the clips.
  void advance(float dt);

  static void registerType();

 private:
  void ensureStates();
  AnimationState* findState(std::string_view name);
  const AnimationState* findState(std::string_view name) const;
  WrapMode modeOf(const AnimationState& s) const;
  void apply(AnimationState& s, float clipTime);
  void startState(AnimationState& s);

  std::vector<AnimationState> states_;
  size_t knownClips_ = 0;
};

}  // namespace engine::render
