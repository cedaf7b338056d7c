#pragma once
// A named, keyframed animation: tracks that each drive one property of the animated object or
// of an object below it (a transform's position, rotation or scale, a colour, a float, an
// enabled or active flag), linearly between keys, or held for on/off properties.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace engine::render {

// How a clip goes on past its end. Default leaves it to the animation player.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };
// Makes the names known to files ("Once", also written "Clamp"; "Loop", ...).
void registerWrapModeNames();

struct AnimationKey {
  float time = 0.0f;
  std::array<float, 4> value{0.0f, 0.0f, 0.0f, 0.0f};
};

struct AnimationTrack {
  // Names of children from the animated object down ("Body/Light"); empty: the object itself.
  std::string path;
  // "Transform" (also when empty), "GameObject", or a registered component type.
  std::string component;
  // Transform: "localPosition", "localEulerAngles", "localScale", "localRotation" (x, y, z, w).
  // GameObject: "active". Any component: "enabled". A mesh renderer: "material.<name>" (a
  // colour with four values, a float with one). Otherwise a setter added to
  // AnimationBindings, or a registered field (bool, int, float, Vector2, Vector3, Color).
  std::string property;
  int valueCount = 1;  // 1..4 numbers a key
  bool step = false;   // hold each key's value until the next key
  std::vector<AnimationKey> keys;  // ordered by time

  std::array<float, 4> evaluate(float time) const;
};

class AnimationClip : public core::Asset {
 public:
  static constexpr const char* kAssetKind = "AnimationClip";

  explicit AnimationClip(std::string clipName = {});

  // The name the animation player knows it by ("rank_star_in_hd").
  const std::string& clipName() const { return clipName_; }
  void setClipName(std::string name) { clipName_ = std::move(name); }
  // The length given, or else the time of the last key.
  float length() const;
  void setLength(float seconds) { length_ = seconds; }

  WrapMode wrapMode = WrapMode::Default;
  std::vector<AnimationTrack> tracks;

  void addTrack(AnimationTrack track);

 private:
  std::string clipName_;
  float length_ = -1.0f;
};

}  // namespace engine::render
