#pragma once
// Conversions between the game's math types and Bullet's. Both use the same component order and
// the same rotation algebra, so values map one to one.
#include <btBulletDynamicsCommon.h>

#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine::physics::internal {

inline btVector3 toBt(const core::Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline core::Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const core::Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline core::Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(const core::Vector3& p, const core::Quaternion& q) { return btTransform(toBt(q), toBt(p)); }

}  // namespace engine::physics::internal
