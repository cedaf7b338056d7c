/*
 * Copies a live object tree in three passes: first the objects and their components are made, then
 * the field values are copied, then the references are redirected. The first pass fills copies_,
 * which maps each copied original to its counterpart, and components_, the work list for the other
 * two. The free functions at the end wrap one ObjectCloner per call in a world build, then name
 * and place the root.
 */
#include "engine/scene/object_cloner.h"

#include <typeindex>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"

namespace engine::scene {
namespace {

using core::FieldKind;
using core::TypeInfo;

// Walks up through the parents and puts each name in front, so Car under Player gives
// "Player/Car".
std::string pathOf(const core::GameObject& go) {
  std::string path = go.name();
  for (const core::GameObject* p = go.parentObject(); p; p = p->parentObject()) path = p->name() + "/" + path;
  return path;
}

// Prefers the type the component itself carries and otherwise looks it up by its dynamic class.
// The result is null when neither knows it.
const core::ComponentType* registeredType(const core::Component& c) {
  if (c.type()) return c.type();
  return core::ComponentRegistry::instance().find(std::type_index(typeid(c)));
}

// Copies whole values where the type has a copy function; otherwise it goes down field by field
// until it reaches types that do.
void copyValue(const TypeInfo& type, void* dst, const void* src) {
  if (type.copy) {
    type.copy(dst, src);
    return;
  }
  // A record that cannot be assigned as a whole: its registered fields one by one.
  for (const core::FieldInfo& f : type.fields) {
    copyValue(*f.type, f.access(dst), f.access(const_cast<void*>(src)));
  }
}

// `position` and `rotation` are either both given or both null, as only `position` is tested
// before both are dereferenced.
core::GameObject* cloneAndPlace(core::GameObject& original, core::Transform* parent,
                                const core::Vector3* position, const core::Quaternion* rotation) {
  core::World& world = core::World::current();
  world.beginBuild();
  ObjectCloner cloner;
  core::GameObject* root = cloner.clone(original, parent);
  root->setName(original.name() + "(Clone)");
  if (position) root->transform().setPositionAndRotation(*position, *rotation);
  world.endBuild();
  return root;
}

}  // namespace

// References are remapped only after the whole tree has been copied, since a component may point
// to an object visited later than itself. The fields must be copied first, because that step
// writes the original's pointers into the slots that remapping then corrects.
core::GameObject* ObjectCloner::clone(core::GameObject& original, core::Transform* parent) {
  core::GameObject* root = copyObject(original, parent);
  for (const CopiedComponent& c : components_) copyFields(c);
  for (const CopiedComponent& c : components_) remapReferences(c);
  return root;
}

core::GameObject* ObjectCloner::copyObject(core::GameObject& original, core::Transform* parent) {
  // Taken first: the copy may be going under the original itself.
  const std::vector<core::Transform*> children = original.transform().children();
  core::GameObject* copy = core::GameObject::create(original.name());
  copy->setTag(original.tag());
  copy->setLayer(original.layer());
  if (!original.activeSelf()) copy->setActive(false);
  const core::Transform& from = original.transform();
  core::Transform& to = copy->transform();
  // The parent is set before the local values are written, so they are read relative to the new
  // parent and the original's local placement is kept.
  if (parent) to.setParent(parent, false);
  to.setLocalPosition(from.localPosition());
  to.setLocalRotation(from.localRotation());
  to.setLocalScale(from.localScale());
  copies_[&original] = copy;
  // The transform is recorded here because copyComponents skips it, and fields may refer to a
  // transform as well as to an object.
  copies_[&original.transform()] = &to;
  copyComponents(original, *copy);
  for (core::Transform* child : children) copyObject(child->gameObject(), &to);
  return copy;
}

void ObjectCloner::copyComponents(core::GameObject& original, core::GameObject& copy) {
  for (const auto& owned : original.components()) {
    core::Component* c = owned.get();
    // The copy already has its own transform, and a component about to be destroyed is left
    // behind.
    if (c == &original.transform() || c->destroyRequested()) continue;
    const core::ComponentType* type = registeredType(*c);
    if (!type) {
      core::Log::error("[Instantiate]: object '" + pathOf(original) +
                       "': a component of an unregistered type is not copied");
      continue;
    }
    core::Component* made = type->addTo(copy);
    if (!c->enabled()) made->setEnabled(false);
    copies_[c] = made;
    components_.push_back({c, made, type});
  }
}

void ObjectCloner::copyFields(const CopiedComponent& c) const {
  void* dst = c.type->self(c.copy);
  void* src = c.type->self(c.source);
  for (const core::FieldInfo& f : c.type->fields) copyValue(*f.type, f.access(dst), f.access(src));
}

void ObjectCloner::remapReferences(const CopiedComponent& c) const {
  void* self = c.type->self(c.copy);
  for (const core::FieldInfo& f : c.type->fields) remap(*f.type, f.access(self));
}

// Goes down through arrays and records to the references in them; other kinds keep the copied
// value. A pointer that is not a key of copies_, such as null or an object outside the tree, is
// left as it is.
void ObjectCloner::remap(const TypeInfo& type, void* slot) const {
  switch (type.kind) {
    case FieldKind::ObjectRef: {
      auto it = copies_.find(type.getRef(slot));
      if (it != copies_.end()) type.setRef(slot, it->second);
      return;
    }
    case FieldKind::Array:
      for (size_t i = 0, n = type.arraySize(slot); i < n; ++i) remap(*type.element, type.arrayAt(slot, i));
      return;
    case FieldKind::Struct:
      for (const core::FieldInfo& f : type.fields) remap(*f.type, f.access(slot));
      return;
    default:
      return;
  }
}

core::GameObject* instantiate(core::GameObject& original, core::Transform* parent) {
  return cloneAndPlace(original, parent, nullptr, nullptr);
}

core::GameObject* instantiate(core::GameObject& original, const core::Vector3& position,
                              const core::Quaternion& rotation, core::Transform* parent) {
  return cloneAndPlace(original, parent, &position, &rotation);
}

}  // namespace engine::scene
