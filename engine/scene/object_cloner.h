#pragma once
// Copies a live object tree through the registry's field descriptions; references that point
// into the copied tree are moved to the copies. Used by instantiate(GameObject&, ...).
#include <unordered_map>
#include <vector>

namespace engine::core {
class Component;
class GameObject;
class Object;
class Transform;
struct ComponentType;
struct TypeInfo;
}  // namespace engine::core

namespace engine::scene {

class ObjectCloner {
 public:
  // The copy of `original` under `parent` (not yet renamed); call inside a world build so that
  // nothing wakes before the copy is complete.
  core::GameObject* clone(core::GameObject& original, core::Transform* parent);

 private:
  struct CopiedComponent {
    core::Component* source;
    core::Component* copy;
    const core::ComponentType* type;
  };

  core::GameObject* copyObject(core::GameObject& original, core::Transform* parent);
  void copyComponents(core::GameObject& original, core::GameObject& copy);
  void copyFields(const CopiedComponent& c) const;
  void remapReferences(const CopiedComponent& c) const;
  void remap(const core::TypeInfo& type, void* slot) const;

  std::unordered_map<core::Object*, core::Object*> copies_;
  std::vector<CopiedComponent> components_;
};

}  // namespace engine::scene
