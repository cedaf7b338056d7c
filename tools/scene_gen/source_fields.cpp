/*
 * Turns values of a parsed JSON source into numbers, vectors, areas and unit directions, and
 * throws std::runtime_error at the first one that does not fit. Callers hand each reader a `where`
 * text for the place. The array readers pass it on unchanged to number(), so a bad coordinate is
 * reported under its whole array.
 */
#include "tools/scene_gen/source_fields.h"

#include <stdexcept>

namespace scene_gen::source {

using engine::core::Vector2;
using engine::core::Vector3;
using nlohmann::json;

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

// The result is a reference into `j` and must not outlive it. A key holding null counts as
// present.
const json& need(const json& j, const char* key, const std::string& where) {
  if (!j.is_object() || !j.contains(key)) fail(where, std::string("missing '") + key + "'");
  return j.at(key);
}

float number(const json& j, const std::string& where) {
  if (!j.is_number()) fail(where, "expected a number");
  return j.get<float>();
}

// The fallback stands in for an absent key alone; a present null or string still fails.
float numberOr(const json& j, const char* key, float fallback, const std::string& where) {
  return j.contains(key) ? number(j.at(key), where + "." + key) : fallback;
}

Vector2 vec2(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 2) fail(where, "expected [x, z]");
  return {number(j[0], where), number(j[1], where)};
}

Vector3 vec3(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3) fail(where, "expected [x, y, z]");
  return {number(j[0], where), number(j[1], where), number(j[2], where)};
}

Area area(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 4) fail(where, "expected [x0, z0, x1, z1]");
  Area a{number(j[0], where), number(j[1], where), number(j[2], where), number(j[3], where)};
  // Zero width is refused like swapped corners: [0, 0, 5, 0] fails on z.
  if (a.x1 <= a.x0 || a.z1 <= a.z0) fail(where, "an area must have x0 < x1 and z0 < z1");
  return a;
}

// "+x", "-x", "+z", "-z".
Vector2 axis(const json& j, const std::string& where) {
  std::string s = j.is_string() ? j.get<std::string>() : "";
  if (s == "+x") return {1, 0};
  if (s == "-x") return {-1, 0};
  if (s == "+z") return {0, 1};
  if (s == "-z") return {0, -1};
  fail(where, "expected one of \"+x\", \"-x\", \"+z\", \"-z\"");
}

}  // namespace scene_gen::source
