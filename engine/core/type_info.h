#pragma once
// Descriptions of the types of registered fields, so that scene files can fill components and
// records without knowing them: typeOf<T>() gives the description of T.
//
// Supported: bool, int, float, std::string, Vector2, Vector3, Quaternion, Color, Rect,
// AnimationCurve, enums, Ref<GameObject|Transform|AnyComponent>, std::shared_ptr<AnyAsset>,
// std::vector of any of these, records registered with registerStruct<S>, and for records read
// from settings files std::map by text or whole-number keys and std::optional (these two hold
// no references).
#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine::core {

enum class FieldKind { Bool, Int, Float, String, Vector2, Vector3, Quaternion, Color, Rect, Curve, Enum, ObjectRef, Asset, Array, Struct, Map, Optional };

struct TypeInfo;

struct FieldInfo {
  std::string name;
  const TypeInfo* type = nullptr;
  // Address of the field inside an owner of the registered class (passed as void*).
  std::function<void*(void*)> access;
};

struct TypeInfo {
  FieldKind kind = FieldKind::Int;
  std::string name;
  std::type_index cppType = typeid(void);
  void (*copy)(void* dst, const void* src) = nullptr;

  // Enum
  std::vector<std::pair<std::string, int>> enumValues;
  void (*setEnum)(void* field, int value) = nullptr;
  int (*getEnum)(const void* field) = nullptr;

  // ObjectRef: what a reference to a game object resolves to, and what it accepts.
  Object* (*refFromGameObject)(GameObject& go) = nullptr;
  bool (*refAccepts)(Object* o) = nullptr;
  void (*setRef)(void* field, Object* o) = nullptr;
  Object* (*getRef)(const void* field) = nullptr;

  // Asset
  std::string assetKind;
  bool (*setAsset)(void* field, const std::shared_ptr<Asset>& asset) = nullptr;
  std::shared_ptr<Asset> (*getAsset)(const void* field) = nullptr;

  // Array, Map and Optional: the type of what they hold.
  const TypeInfo* element = nullptr;
  size_t (*arraySize)(const void* field) = nullptr;
  void (*arrayResize)(void* field, size_t size) = nullptr;
  void* (*arrayAt)(void* field, size_t index) = nullptr;

  // Map: keys are text in files; `wholeNumberKeys` when the C++ key is an int.
  bool wholeNumberKeys = false;
  void (*mapClear)(void* field) = nullptr;
  // The value slot for a key (made when missing); a whole-number key is already checked.
  void* (*mapAt)(void* field, const std::string& key) = nullptr;

  // Optional
  void (*optionalReset)(void* field) = nullptr;
  void* (*optionalEmplace)(void* field) = nullptr;

  // Struct
  std::vector<FieldInfo> fields;
  bool registered = false;
  // A field that a value other than an object fills alone ("Textures/road" for
  // {"texture": "Textures/road"}); empty when the record is always written as an object.
  std::string shorthand;
  // Whether a list fills the fields in order, the last one (an array) taking what is left:
  // [0.5, 1, 2, 3] for {"time": 0.5, "value": [1, 2, 3]}.
  bool positional = false;

  const FieldInfo* findField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
      if (f.name == fieldName) return &f;
    }
    return nullptr;
  }
};

namespace detail {
TypeInfo& typeInfoFor(std::type_index type);  // one per C++ type, kept for the run
std::string readableName(std::type_index type);
}  // namespace detail

template <class T>
struct TypeTraits;

template <class T>
const TypeInfo* typeOf() {
  static const TypeInfo* info = TypeTraits<T>::make();
  return info;
}

namespace detail {
template <class T>
TypeInfo& basic(FieldKind kind, const char* name) {
  TypeInfo& t = typeInfoFor(typeid(T));
  t.kind = kind;
  t.name = name;
  t.cppType = typeid(T);
  t.copy = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
  return t;
}
}  // namespace detail

#define ENGINE_CORE_BASIC_TYPE(T, kind, label) \
  template <>                                  \
  struct TypeTraits<T> {                       \
    static const TypeInfo* make() { return &detail::basic<T>(kind, label); } \
  };
ENGINE_CORE_BASIC_TYPE(bool, FieldKind::Bool, "bool")
ENGINE_CORE_BASIC_TYPE(int, FieldKind::Int, "int")
ENGINE_CORE_BASIC_TYPE(float, FieldKind::Float, "float")
ENGINE_CORE_BASIC_TYPE(std::string, FieldKind::String, "string")
ENGINE_CORE_BASIC_TYPE(Vector2, FieldKind::Vector2, "Vector2")
ENGINE_CORE_BASIC_TYPE(Vector3, FieldKind::Vector3, "Vector3")
ENGINE_CORE_BASIC_TYPE(Quaternion, FieldKind::Quaternion, "Quaternion")
ENGINE_CORE_BASIC_TYPE(Color, FieldKind::Color, "Color")
ENGINE_CORE_BASIC_TYPE(Rect, FieldKind::Rect, "Rect")
ENGINE_CORE_BASIC_TYPE(AnimationCurve, FieldKind::Curve, "AnimationCurve")
#undef ENGINE_CORE_BASIC_TYPE

// Enums: values by number; names when registered with registerEnum.
template <class E>
  requires std::is_enum_v<E>
struct TypeTraits<E> {
  static const TypeInfo* make() {
    TypeInfo& t = detail::typeInfoFor(typeid(E));
    t.kind = FieldKind::Enum;
    if (t.name.empty()) t.name = detail::readableName(typeid(E));
    t.cppType = typeid(E);
    t.copy = [](void* d, const void* s) { *static_cast<E*>(d) = *static_cast<const E*>(s); };
    t.setEnum = [](void* f, int v) { *static_cast<E*>(f) = static_cast<E>(v); };
    t.getEnum = [](const void* f) { return static_cast<int>(*static_cast<const E*>(f)); };
    return &t;
  }
};

template <class T>
struct TypeTraits<Ref<T>> {
  static const TypeInfo* make() {
    TypeInfo& t = detail::typeInfoFor(typeid(Ref<T>));
    t.kind = FieldKind::ObjectRef;
    t.name = "Ref<" + detail::readableName(typeid(T)) + ">";
    t.cppType = typeid(Ref<T>);
    t.copy = [](void* d, const void* s) { *static_cast<Ref<T>*>(d) = *static_cast<const Ref<T>*>(s); };
    t.refFromGameObject = [](GameObject& go) -> Object* {
      if constexpr (std::is_same_v<T, GameObject>) {
        return &go;
      } else if constexpr (std::is_same_v<T, Transform>) {
        return &go.transform();
      } else {
        return go.getComponent<T>();
      }
    };
    t.refAccepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
    t.setRef = [](void* f, Object* o) { *static_cast<Ref<T>*>(f) = Ref<T>(dynamic_cast<T*>(o)); };
    t.getRef = [](const void* f) -> Object* { return static_cast<const Ref<T>*>(f)->get(); };
    return &t;
  }
};

template <class A>
struct TypeTraits<std::shared_ptr<A>> {
  static const TypeInfo* make() {
    static_assert(std::is_base_of_v<Asset, A>, "shared_ptr fields must hold assets");
    TypeInfo& t = detail::typeInfoFor(typeid(std::shared_ptr<A>));
    t.kind = FieldKind::Asset;
    t.assetKind = A::kAssetKind;
    t.name = t.assetKind;
    t.cppType = typeid(std::shared_ptr<A>);
    t.copy = [](void* d, const void* s) {
      *static_cast<std::shared_ptr<A>*>(d) = *static_cast<const std::shared_ptr<A>*>(s);
    };
    t.setAsset = [](void* f, const std::shared_ptr<Asset>& a) {
      auto typed = std::dynamic_pointer_cast<A>(a);
      if (a && !typed) return false;
      *static_cast<std::shared_ptr<A>*>(f) = std::move(typed);
      return true;
    };
    t.getAsset = [](const void* f) -> std::shared_ptr<Asset> { return *static_cast<const std::shared_ptr<A>*>(f); };
    return &t;
  }
};

template <class E>
struct TypeTraits<std::vector<E>> {
  static const TypeInfo* make() {
    TypeInfo& t = detail::typeInfoFor(typeid(std::vector<E>));
    t.kind = FieldKind::Array;
    t.element = typeOf<E>();
    t.name = t.element->name + "[]";
    t.cppType = typeid(std::vector<E>);
    t.copy = [](void* d, const void* s) {
      *static_cast<std::vector<E>*>(d) = *static_cast<const std::vector<E>*>(s);
    };
    t.arraySize = [](const void* f) { return static_cast<const std::vector<E>*>(f)->size(); };
    t.arrayResize = [](void* f, size_t n) { static_cast<std::vector<E>*>(f)->resize(n); };
    t.arrayAt = [](void* f, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(f))[i]; };
    return &t;
  }
};

template <class K, class V>
struct TypeTraits<std::map<K, V>> {
  static_assert(std::is_same_v<K, std::string> || std::is_same_v<K, int>, "map keys are text or whole numbers");
  static const TypeInfo* make() {
    using Map = std::map<K, V>;
    TypeInfo& t = detail::typeInfoFor(typeid(Map));
    t.kind = FieldKind::Map;
    t.element = typeOf<V>();
    t.name = "map of " + t.element->name;
    t.cppType = typeid(Map);
    t.wholeNumberKeys = std::is_same_v<K, int>;
    t.copy = [](void* d, const void* s) { *static_cast<Map*>(d) = *static_cast<const Map*>(s); };
    t.mapClear = [](void* f) { static_cast<Map*>(f)->clear(); };
    t.mapAt = [](void* f, const std::string& key) -> void* {
      if constexpr (std::is_same_v<K, int>) {
        int k = 0;
        std::from_chars(key.data(), key.data() + key.size(), k);
        return &(*static_cast<Map*>(f))[k];
      } else {
        return &(*static_cast<Map*>(f))[key];
      }
    };
    return &t;
  }
};

template <class V>
struct TypeTraits<std::optional<V>> {
  static const TypeInfo* make() {
    using Opt = std::optional<V>;
    TypeInfo& t = detail::typeInfoFor(typeid(Opt));
    t.kind = FieldKind::Optional;
    t.element = typeOf<V>();
    t.name = t.element->name;
    t.cppType = typeid(Opt);
    t.copy = [](void* d, const void* s) { *static_cast<Opt*>(d) = *static_cast<const Opt*>(s); };
    t.optionalReset = [](void* f) { static_cast<Opt*>(f)->reset(); };
    t.optionalEmplace = [](void* f) -> void* { return &static_cast<Opt*>(f)->emplace(); };
    return &t;
  }
};

// Any other class is a record; its fields come from registerStruct<S>.
template <class S>
  requires std::is_class_v<S>
struct TypeTraits<S> {
  static const TypeInfo* make() {
    TypeInfo& t = detail::typeInfoFor(typeid(S));
    t.kind = FieldKind::Struct;
    if (t.name.empty()) t.name = detail::readableName(typeid(S));
    t.cppType = typeid(S);
    if constexpr (std::is_copy_assignable_v<S>) {
      t.copy = [](void* d, const void* s) { *static_cast<S*>(d) = *static_cast<const S*>(s); };
    }
    return &t;
  }
};

}  // namespace engine::core
