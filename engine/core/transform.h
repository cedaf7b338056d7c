#pragma once
// Placement of a game object: local position, rotation and scale under a parent, with the world
// placement derived and cached.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine::core {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world placement is kept, otherwise the local one.
  void setParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  bool isChildOf(const Transform& other) const;
  const std::vector<Transform*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Transform* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // A direct child by name, or a path of names below this transform ("Body/Wheel"); any activity.
  Transform* find(std::string_view path) const;
  int siblingIndex() const;

  const Vector3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vector3& p);
  const Quaternion& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quaternion& q);
  const Vector3& localScale() const { return localScale_; }
  void setLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(const Vector3& degrees) { setLocalRotation(Quaternion::euler(degrees)); }

  Vector3 position() const;
  void setPosition(const Vector3& p);
  Quaternion rotation() const;
  void setRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(const Vector3& degrees) { setRotation(Quaternion::euler(degrees)); }
  void setPositionAndRotation(const Vector3& p, const Quaternion& q);
  // Product of the scales up the hierarchy.
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  void lookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up());
  void lookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
    lookAt(target.position(), worldUp);
  }
  void translate(const Vector3& delta, Space space = Space::Self);
  void rotate(const Vector3& eulerDegrees, Space space = Space::Self);

  Vector3 transformPoint(const Vector3& p) const { return localToWorldMatrix().multiplyPoint3x4(p); }
  Vector3 inverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().multiplyPoint3x4(p); }
  Vector3 transformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 inverseTransformDirection(const Vector3& d) const { return Quaternion::inverse(rotation()) * d; }
  Vector3 transformVector(const Vector3& v) const { return localToWorldMatrix().multiplyVector(v); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverseAffine(); }

  // Grows whenever the world placement of this transform changes (its own or an ancestor's).
  uint64_t version() const { return version_; }

 private:
  friend class World;
  void markDirty();
  void refreshWorld() const;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  uint64_t version_ = 1;
  mutable bool dirty_ = true;
  mutable Matrix4x4 world_;
  mutable Quaternion worldRotation_;
};

}  // namespace engine::core
