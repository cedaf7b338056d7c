/*
 * Samples keyframed tracks and works out how long a clip lasts. Both jobs rely on each track's
 * keys being in time order, which addTrack brings about by sorting before it stores the track;
 * code that fills the public track list directly has to keep that order itself.
 */
#include "engine/render/animation_clip.h"

#include <algorithm>

#include "engine/core/component_registry.h"

namespace engine::render {

std::array<float, 4> AnimationTrack::evaluate(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The two early returns leave a time strictly between the first and last key, so next is neither
  // begin nor end and next - 1 exists. With keys at 0 and 2, time 0.5 gives f = 0.25.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  if (step || b.time <= a.time) return a.value;
  float f = (time - a.time) / (b.time - a.time);
  std::array<float, 4> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
  return out;
}

void registerWrapModeNames() {
  core::registerEnum<WrapMode>("WrapMode",
                               {{"Default", 0}, {"Once", 1}, {"Clamp", 1}, {"Loop", 2}, {"PingPong", 4}, {"ClampForever", 8}});
}

AnimationClip::AnimationClip(std::string clipName) : clipName_(std::move(clipName)) {}

float AnimationClip::length() const {
  if (length_ >= 0.0f) return length_;
  float end = 0.0f;
  for (const AnimationTrack& t : tracks) {
    if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
  }
  return end;
}

void AnimationClip::addTrack(AnimationTrack track) {
  // Stable, so keys that share a time keep their given order, which makes a sudden jump possible.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
  tracks.push_back(std::move(track));
}

}  // namespace engine::render
