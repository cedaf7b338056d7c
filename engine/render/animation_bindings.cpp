/*
 * Turns an animation track into a target object and a function that writes sampled values to it.
 * Resolving first walks the track's path from the root object, then picks the writer by component
 * name: transform, game object active flag, or a component. For components, setters added by other
 * services come first, then the enabled flag, material properties and registered fields. The
 * writers downcast without a check, so each must be paired with a target of the type it expects.
 * Whatever cannot be matched gives an invalid binding, which the player skips.
 */
#include "engine/render/animation_bindings.h"

#include <cmath>
#include <map>
#include <typeinfo>
#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace engine::render {
namespace {

using Values = AnimationBindings::Values;
using Set = std::function<void(core::Object&, const Values&)>;

struct Custom {
  AnimationBindings::Finder find;
  AnimationBindings::Setter set;
};

// A function-local static is built on first use, so add can run during another file's static
// initialisation.
std::map<std::pair<std::string, std::string>, Custom>& customs() {
  static std::map<std::pair<std::string, std::string>, Custom> m;
  return m;
}

core::Vector3 vec3(const Values& v) { return {v[0], v[1], v[2]}; }

// The casts hold because resolve pairs these setters with the object's own transform. An unknown
// property gives an empty function, which resolve turns into an invalid binding.
Set transformSetter(const std::string& property) {
  if (property == "localPosition")
    return [](core::Object& o, const Values& v) { static_cast<core::Transform&>(o).setLocalPosition(vec3(v)); };
  if (property == "localEulerAngles")
    return [](core::Object& o, const Values& v) { static_cast<core::Transform&>(o).setLocalEulerAngles(vec3(v)); };
  if (property == "localScale")
    return [](core::Object& o, const Values& v) { static_cast<core::Transform&>(o).setLocalScale(vec3(v)); };
  if (property == "localRotation")
    return [](core::Object& o, const Values& v) {
      // The four sampled values need not form a unit quaternion, so they are scaled to one: (0, 0,
      // 0, 0.5) becomes (0, 0, 0, 1).
      static_cast<core::Transform&>(o).setLocalRotation(core::Quaternion{v[0], v[1], v[2], v[3]}.normalized());
    };
  return nullptr;
}

core::Component* findRegistered(core::GameObject& go, const core::ComponentType& type) {
  for (const auto& c : go.components()) {
    const core::Component& component = *c;
    // Compares the exact dynamic type, so a component derived from the registered type does not
    // match. The first match in component order wins.
    if (std::type_index(typeid(component)) == type.cppType) return c.get();
  }
  return nullptr;
}

// The rendering service's own components are found by name even before they are registered.
core::Component* findBuiltIn(core::GameObject& go, const std::string& name) {
  if (name == "MeshRenderer") return go.getComponent<MeshRenderer>();
  if (name == "MeshFilter") return go.getComponent<MeshFilter>();
  if (name == "Camera") return go.getComponent<Camera>();
  if (name == "Light") return go.getComponent<Light>();
  if (name == "ParticleSystem") return go.getComponent<ParticleSystem>();
  if (name == "Animation") return go.getComponent<Animation>();
  return nullptr;
}

// One value writes a float, any other count a colour. The material is fetched at each write, not
// captured, so the setter holds no material of its own. The name is captured by copy because the
// setter outlives this call.
Set materialSetter(const std::string& name, int valueCount) {
  if (valueCount == 1)
    return [name](core::Object& o, const Values& v) { static_cast<MeshRenderer&>(o).material()->setFloat(name, v[0]); };
  return [name](core::Object& o, const Values& v) {
    static_cast<MeshRenderer&>(o).material()->setColor(name, core::Color{v[0], v[1], v[2], v[3]});
  };
}

// Writes a sampled value straight into a registered field of the component.
Set fieldSetter(const core::ComponentType& type, const core::FieldInfo& field) {
  auto self = type.self;
  auto access = field.access;
  // Finds the field's address anew at each write: self turns the component pointer into the one
  // the field accessor takes. Both are copied, so the closure keeps no reference to the type or
  // field description.
  auto at = [self, access](core::Object& o) { return access(self(static_cast<core::Component*>(&o))); };
  // The address is untyped, so each case must cast to the C++ type that its kind stands for; a
  // mismatch would overwrite neighbouring memory.
  switch (field.type->kind) {
    case core::FieldKind::Bool:
      return [at](core::Object& o, const Values& v) { *static_cast<bool*>(at(o)) = v[0] > 0.5f; };
    case core::FieldKind::Int:
      // Rounds to the nearest whole number, halves away from zero: 2.5 writes 3 and -2.5 writes
      // -3.
      return [at](core::Object& o, const Values& v) { *static_cast<int*>(at(o)) = static_cast<int>(std::lround(v[0])); };
    case core::FieldKind::Float:
      return [at](core::Object& o, const Values& v) { *static_cast<float*>(at(o)) = v[0]; };
    case core::FieldKind::Vector2:
      return [at](core::Object& o, const Values& v) { *static_cast<core::Vector2*>(at(o)) = {v[0], v[1]}; };
    case core::FieldKind::Vector3:
      return [at](core::Object& o, const Values& v) { *static_cast<core::Vector3*>(at(o)) = vec3(v); };
    case core::FieldKind::Color:
      return [at](core::Object& o, const Values& v) { *static_cast<core::Color*>(at(o)) = {v[0], v[1], v[2], v[3]}; };
    default:
      // Other kinds cannot be animated; the empty function makes the binding fail its valid()
      // test.
      return nullptr;
  }
}

AnimationBindings::Binding componentBinding(core::GameObject& go, const AnimationTrack& track) {
  // Looked up first, so an added setter overrides the built-in handling of the same component and
  // property. If its finder returns null, the track stays unbound and nothing else is tried.
  auto custom = customs().find({track.component, track.property});
  if (custom != customs().end()) {
    core::Component* c = custom->second.find(go);
    if (!c) return {};
    // Copied out of the map entry, so a later add for the same pair leaves existing bindings
    // unchanged.
    auto set = custom->second.set;
    return {c, [set](core::Object& o, const Values& v) { set(static_cast<core::Component&>(o), v); }};
  }
  const core::ComponentType* type = core::ComponentRegistry::instance().find(track.component);
  // The built-in names are tried only when no type is registered under this name, not when the
  // registered type is absent from the object.
  core::Component* c = type ? findRegistered(go, *type) : findBuiltIn(go, track.component);
  if (!c) return {};
  if (track.property == "enabled")
    return {c, [](core::Object& o, const Values& v) { static_cast<core::Component&>(o).setEnabled(v[0] > 0.5f); }};
  const std::string kMaterial = "material.";
  // The type test guards the cast in materialSetter. A property "material.tint" passes on the name
  // "tint".
  if (track.property.starts_with(kMaterial) && dynamic_cast<MeshRenderer*>(c))
    return {c, materialSetter(track.property.substr(kMaterial.size()), track.valueCount)};
  // A component found only by its built-in name has no field list, so just its enabled flag and
  // material properties can be driven.
  const core::FieldInfo* field = type ? type->findField(track.property) : nullptr;
  if (!field) return {};
  return {c, fieldSetter(*type, *field)};
}

}  // namespace

void AnimationBindings::add(std::string component, std::string property, Finder find, Setter set) {
  // Adding the same pair again replaces the earlier entry.
  customs()[{std::move(component), std::move(property)}] = Custom{std::move(find), std::move(set)};
}

AnimationBindings::Binding AnimationBindings::resolve(core::GameObject& root, const AnimationTrack& track) {
  core::GameObject* go = &root;
  // An empty path means the root object itself.
  if (!track.path.empty()) {
    core::Transform* t = root.transform().find(track.path);
    if (!t) return {};
    go = &t->gameObject();
  }
  // A track without a component name drives the transform.
  if (track.component.empty() || track.component == "Transform") {
    Set set = transformSetter(track.property);
    return set ? Binding{&go->transform(), std::move(set)} : Binding{};
  }
  if (track.component == "GameObject") {
    if (track.property != "active") return {};
    return {go, [](core::Object& o, const Values& v) { static_cast<core::GameObject&>(o).setActive(v[0] > 0.5f); }};
  }
  return componentBinding(*go, track);
}

}  // namespace engine::render
