#pragma once
// An object of the world: a name, a tag, a layer, an active flag, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component_hooks.h"
#include "engine/core/object.h"

namespace engine::core {

class Component;
class Transform;

class GameObject final : public Object {
 public:
  // Creates an object in the world's current scene, at the origin, active.
  static GameObject* create(std::string name = "GameObject");
  // The first active object with this name, or with this path of names ("Player/Car").
  static GameObject* find(std::string_view nameOrPath);
  static GameObject* findWithTag(std::string_view tag);
  static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() const { return *transform_; }

  // Adds a component; it wakes at once when the object is active (or when the build it is part
  // of ends), and starts before its first update.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c), hooksOf<T>(), nullptr);
    return raw;
  }
  // Adds a component made elsewhere (the registry) with its hooks and type.
  Component* attach(std::unique_ptr<Component> component, uint32_t hooks, const struct ComponentType* type);

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // Depth first from this object; inactive objects only with includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    for (const GameObject* go : subtree(includeInactive)) {
      if (T* t = go->getComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const GameObject* go : subtree(includeInactive)) {
      for (T* t : go->getComponents<T>()) out.push_back(t);
    }
    return out;
  }
  // This object and then its ancestors.
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parentObject()) {
      if (T* t = go->getComponent<T>()) return t;
    }
    return nullptr;
  }
  // This object and its descendants, depth first; inactive ones only with includeInactive.
  std::vector<const GameObject*> subtree(bool includeInactive) const;
  const GameObject* parentObject() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Kept when scenes change (set on the root object).
  bool keptAcrossScenes() const { return keepAcrossScenes_; }

 private:
  friend class World;
  friend class Transform;
  explicit GameObject(std::string name);

  void updateActiveInHierarchy(bool parentActive);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool keepAcrossScenes_ = false;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine::core

#include "engine/core/transform.h"
