#pragma once
// Copies of stored and of live objects. The copy's root is named after the original with
// "(Clone)" appended; it is built as one unit, so its components wake after every field and
// reference inside the copy is set, and start before their first update.
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine::core {
class GameObject;
class Transform;
}  // namespace engine::core

namespace engine::scene {

class Prefab;

// A prefab's objects with their stored placement, the root's local to `parent`.
core::GameObject* instantiate(const Prefab& prefab, core::Transform* parent = nullptr);
// A prefab's objects with the root at this world position and rotation.
core::GameObject* instantiate(const Prefab& prefab, const core::Vector3& position, const core::Quaternion& rotation,
                              core::Transform* parent = nullptr);

// A live object with its descendants (inactive ones too) and its components of registered types,
// their registered fields copied; references that point into the original tree point to the
// corresponding copies, others stay as they are. The root keeps the original's local placement
// under `parent`.
core::GameObject* instantiate(core::GameObject& original, core::Transform* parent = nullptr);
core::GameObject* instantiate(core::GameObject& original, const core::Vector3& position,
                              const core::Quaternion& rotation, core::Transform* parent = nullptr);

}  // namespace engine::scene
