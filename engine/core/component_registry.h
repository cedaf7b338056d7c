#pragma once
// The registry of component types, records and enums that scene files can name. Each type
// registers once, in one statement, with member pointers:
//
//   registerComponent<ParkingZoneController>("ParkingZoneController")
//       .field("PrecisionHard", &ParkingZoneController::PrecisionHard)
//       .field("clearingTime", &ParkingZoneController::clearingTime);
//
// Defaults are those of a default-constructed instance: a scene file sets only what it names.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace engine::core {

struct ComponentType {
  std::string name;
  std::type_index cppType = typeid(void);
  uint32_t hooks = 0;
  std::function<std::unique_ptr<Component>()> create;
  // The registered class's address of a component, as passed to the fields' access functions.
  void* (*self)(Component*) = nullptr;
  std::vector<FieldInfo> fields;

  const FieldInfo* findField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
      if (f.name == fieldName) return &f;
    }
    return nullptr;
  }
  // Creates the component on `go` with its hooks and type.
  Component* addTo(GameObject& go) const { return go.attach(create(), hooks, this); }
};

class ComponentRegistry {
 public:
  static ComponentRegistry& instance();

  const ComponentType* find(std::string_view name) const;
  const ComponentType* find(std::type_index type) const;
  std::vector<const ComponentType*> all() const;

  ComponentType& add(ComponentType type);

 private:
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::map<std::type_index, ComponentType*> byType_;
};

template <class T>
class ComponentBuilder {
 public:
  explicit ComponentBuilder(ComponentType& type) : type_(type) {}

  // A field of T or of one of its bases.
  template <class M, class C>
  ComponentBuilder& field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the component or a base");
    type_.fields.push_back(FieldInfo{std::move(name), typeOf<M>(), [member](void* o) -> void* {
                                       return &(static_cast<C*>(static_cast<T*>(o))->*member);
                                     }});
    return *this;
  }
  // Takes over the fields registered for the base class B (registered before).
  template <class B>
  ComponentBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    const ComponentType* b = ComponentRegistry::instance().find(typeid(B));
    if (!b) return *this;
    for (const FieldInfo& f : b->fields) {
      auto access = f.access;
      type_.fields.push_back(FieldInfo{f.name, f.type, [access](void* o) -> void* {
                                         return access(static_cast<B*>(static_cast<T*>(o)));
                                       }});
    }
    return *this;
  }

 private:
  ComponentType& type_;
};

template <class T>
ComponentBuilder<T> registerComponent(std::string name) {
  static_assert(std::is_base_of_v<Component, T>);
  ComponentType type;
  type.name = std::move(name);
  type.cppType = typeid(T);
  type.hooks = hooksOf<T>();
  type.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  type.self = [](Component* c) -> void* { return static_cast<T*>(c); };
  return ComponentBuilder<T>(ComponentRegistry::instance().add(std::move(type)));
}

template <class S>
class StructBuilder {
 public:
  explicit StructBuilder(TypeInfo& info) : info_(info) {}
  template <class M, class C>
  StructBuilder& field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, S>);
    info_.fields.push_back(FieldInfo{std::move(name), typeOf<M>(), [member](void* o) -> void* {
                                       return &(static_cast<C*>(static_cast<S*>(o))->*member);
                                     }});
    return *this;
  }
  // Lets a file write the record as the value of this one field alone.
  StructBuilder& shorthand(std::string fieldName) {
    info_.shorthand = std::move(fieldName);
    return *this;
  }
  // Lets a file write the record as a list of its field values in order.
  StructBuilder& positional() {
    info_.positional = true;
    return *this;
  }

 private:
  TypeInfo& info_;
};

// Registers a plain record under its name ("LevelController/Mission").
template <class S>
StructBuilder<S> registerStruct(std::string name) {
  TypeInfo& t = const_cast<TypeInfo&>(*typeOf<S>());
  t.name = std::move(name);
  t.fields.clear();
  t.shorthand.clear();
  t.positional = false;
  t.registered = true;
  return StructBuilder<S>(t);
}

// Registers the names of an enum's values, so scene files may name them.
template <class E>
void registerEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
  TypeInfo& t = const_cast<TypeInfo&>(*typeOf<E>());
  t.name = std::move(name);
  t.enumValues = std::move(values);
}

}  // namespace engine::core
