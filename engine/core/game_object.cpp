/*
 * Builds game objects, takes in their components and keeps their active state in step with the
 * tree. The world does the creating and searching, and is told of each attached component and each
 * change of effective activity. An object counts as active only when its own flag and its parent's
 * effective state both are, so a change runs from parent to children.
 */
#include "engine/core/game_object.h"

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine::core {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  // The transform bypasses attach(), so the world gets no componentAttached for it; its start-up
  // flags are set here instead.
  t->awoken_ = true;
  t->enableCalled_ = true;
  t->started_ = true;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name) { return World::current().createObject(std::move(name)); }

GameObject* GameObject::find(std::string_view nameOrPath) { return World::current().find(nameOrPath); }

GameObject* GameObject::findWithTag(std::string_view tag) {
  auto all = World::current().findAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
  return World::current().findAllWithTag(tag);
}

Component* GameObject::attach(std::unique_ptr<Component> component, uint32_t hooks, const ComponentType* type) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  raw->hooks_ = hooks;
  raw->type_ = type;
  components_.push_back(std::move(component));
  // Comes last, since the world may wake the component at once and needs its owner and hooks.
  World::current().componentAttached(raw);
  return raw;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* parent = transform_->parent();
  updateActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::updateActiveInHierarchy(bool parentActive) {
  bool now = activeSelf_ && parentActive;
  // Stops the walk where nothing changes: below a child that is itself switched off, everything is
  // inactive already.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  World::current().activationChanged(*this, now);
  // Copy: a hook may re-parent children.
  std::vector<Transform*> children = transform_->children();
  for (Transform* child : children) child->gameObject().updateActiveInHierarchy(now);
}

std::vector<const GameObject*> GameObject::subtree(bool includeInactive) const {
  std::vector<const GameObject*> out;
  std::vector<const GameObject*> stack{this};
  while (!stack.empty()) {
    const GameObject* go = stack.back();
    stack.pop_back();
    if (!includeInactive && !go->activeInHierarchy_) continue;
    out.push_back(go);
    const auto& kids = go->transform_->children();
    // Pushed in reverse so that the first child is popped first, giving depth-first order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  return out;
}

const GameObject* GameObject::parentObject() const {
  Transform* p = transform_->parent();
  return p ? &p->gameObject() : nullptr;
}

}  // namespace engine::core
