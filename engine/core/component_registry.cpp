/*
 * Holds the registered component types, which can be looked up by name or by C++ type. The name
 * table owns them and the type table points into it, so add has to keep the two in step.
 */
#include "engine/core/component_registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine::core {

// Made on first use, so registration does not depend on the order in which static objects are
// initialised.
ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::all() const {
  std::vector<const ComponentType*> out;
  for (const auto& [name, t] : byName_) out.push_back(t.get());
  return out;
}

ComponentType& ComponentRegistry::add(ComponentType type) {
  // Registering a name again updates the type in place, so components made earlier keep a
  // valid type pointer (tests register their types more than once).
  auto it = byName_.find(type.name);
  ComponentType* target;
  if (it != byName_.end()) {
    target = it->second.get();
    // The old C++ type is dropped before the overwrite, while target still knows it; otherwise a
    // name moved to another type would stay reachable through the old one.
    byType_.erase(target->cppType);
    *target = std::move(type);
  } else {
    auto owned = std::make_unique<ComponentType>(std::move(type));
    target = owned.get();
    // The name is read from target because type has been moved from.
    byName_[target->name] = std::move(owned);
  }
  byType_[target->cppType] = target;
  return *target;
}

namespace detail {

// Creates the entry on first request; later calls for the same type return the same object.
TypeInfo& typeInfoFor(std::type_index type) {
  static std::map<std::type_index, std::unique_ptr<TypeInfo>> table;
  auto& slot = table[type];
  if (!slot) slot = std::make_unique<TypeInfo>();
  return *slot;
}

std::string readableName(std::type_index type) {
  int status = 0;
  // The result is allocated with malloc and must be freed here; on failure it is null, the raw
  // name is used, and free(nullptr) does nothing.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return out;
}

}  // namespace detail
}  // namespace engine::core
