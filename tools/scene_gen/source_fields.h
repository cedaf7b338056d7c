#pragma once
// Reading the fields of the generator's JSON sources: a field of the wrong kind or a missing one
// stops the run with a message that names where it is ("streets[2].rect: expected [x0, z0, x1, z1]").
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "tools/scene_gen/building.h"

namespace scene_gen::source {

[[noreturn]] void fail(const std::string& where, const std::string& what);
const nlohmann::json& need(const nlohmann::json& j, const char* key, const std::string& where);
float number(const nlohmann::json& j, const std::string& where);
float numberOr(const nlohmann::json& j, const char* key, float fallback, const std::string& where);
engine::core::Vector2 vec2(const nlohmann::json& j, const std::string& where);
engine::core::Vector3 vec3(const nlohmann::json& j, const std::string& where);
// [x0, z0, x1, z1] with x0 < x1 and z0 < z1.
Area area(const nlohmann::json& j, const std::string& where);
// "+x", "-x", "+z", "-z".
engine::core::Vector2 axis(const nlohmann::json& j, const std::string& where);

// Calls read(element, where) for each element of the array source[key], if there is one; where
// is prefix + key + "[i]".
template <class F>
void each(const nlohmann::json& source, const char* key, F&& read, const std::string& prefix = {}) {
  if (!source.contains(key)) return;
  const nlohmann::json& list = source.at(key);
  if (!list.is_array()) fail(prefix + key, "expected an array");
  for (size_t i = 0; i < list.size(); ++i) read(list[i], prefix + key + "[" + std::to_string(i) + "]");
}

}  // namespace scene_gen::source
