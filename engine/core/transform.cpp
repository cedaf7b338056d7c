/*
 * Maintains the transform tree. Each transform holds its local placement plus a cached world
 * matrix and rotation. Setters write the local fields and call markDirty, which flags the whole
 * subtree; world getters go through refreshWorld, which rebuilds the cache from the parent's on
 * demand. World-space setters first convert into the parent's space. Code that changes a local
 * field or parent_ without markDirty leaves stale world values in this transform and below it.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine::core {

Transform::~Transform() = default;

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  Vector3 worldPos;
  Quaternion worldRot;
  Vector3 worldScale;
  if (worldPositionStays) {
    // Read the world placement before relinking, because these getters go through the current
    // parent_.
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->inverseTransformPoint(worldPos);
      localRotation_ = (Quaternion::inverse(parent_->rotation()) * worldRot).normalized();
      // Each axis is divided by the parent's accumulated scale: world 6 under a parent of 2 gives
      // local 3. A zero parent axis gives 0 instead of a division by zero.
      Vector3 ps = parent_->lossyScale();
      localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                     ps.z != 0 ? worldScale.z / ps.z : 0};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  markDirty();
  gameObject().updateActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// The walk starts at this transform itself, so a transform counts as its own child.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

// Takes the first child matching each name and does not go back to try a sibling of the same name.
// An empty path gives null; "Body/" gives Body, since the loop ends once the rest is empty.
Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_) {
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::setLocalPosition(const Vector3& p) {
  localPosition_ = p;
  markDirty();
}

void Transform::setLocalRotation(const Quaternion& q) {
  localRotation_ = q.normalized();
  markDirty();
}

void Transform::setLocalScale(const Vector3& s) {
  localScale_ = s;
  markDirty();
}

// The walk does not stop at transforms that are already dirty, so version_ rises with every change
// even when nobody read the world placement in between.
void Transform::markDirty() {
  // Descendants see a new world placement too.
  std::vector<Transform*> stack{this};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->dirty_ = true;
    ++t->version_;
    for (Transform* c : t->children_) stack.push_back(c);
  }
}

void Transform::refreshWorld() const {
  if (!dirty_) return;
  Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // The parent's getter refreshes the parent first, so the recursion climbs until it meets a
    // clean ancestor or the root.
    world_ = parent_->localToWorldMatrix() * local;
    worldRotation_ = (parent_->rotation() * localRotation_).normalized();
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  refreshWorld();
  return world_;
}

Vector3 Transform::position() const {
  refreshWorld();
  return {world_.m[3][0], world_.m[3][1], world_.m[3][2]};
}

void Transform::setPosition(const Vector3& p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  refreshWorld();
  return worldRotation_;
}

void Transform::setRotation(const Quaternion& q) {
  setLocalRotation(parent_ ? Quaternion::inverse(parent_->rotation()) * q : q);
}

// Writes both fields directly so that the subtree is marked once and not twice.
void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
  if (parent_) {
    localPosition_ = parent_->inverseTransformPoint(p);
    localRotation_ = (Quaternion::inverse(parent_->rotation()) * q).normalized();
  } else {
    localPosition_ = p;
    localRotation_ = q.normalized();
  }
  markDirty();
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::scale(s, t->localScale_);
  return s;
}

void Transform::lookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 dir = worldPoint - position();
  // Within about 1e-6 units of the target there is no usable direction, so the rotation is left
  // alone.
  if (dir.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::lookRotation(dir, worldUp));
}

void Transform::translate(const Vector3& delta, Space space) {
  setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const Vector3& eulerDegrees, Space space) {
  Quaternion r = Quaternion::euler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the transform's own axes; the other branch multiplies
    // on the left, about the world axes.
    setLocalRotation(localRotation_ * r);
  } else {
    setRotation(r * rotation());
  }
}

}  // namespace engine::core
