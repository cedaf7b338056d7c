/*
 * Turns JSON text into typed engine values, checking them against registered type descriptions.
 * readValue dispatches on the kind of type, and the readers for structs, arrays, maps and
 * optionals call back into it, so nested data is read by recursion. A reader returns false once
 * its problem has been logged, and its caller then decides how much is lost: one field, one map
 * entry or the whole value. A chain of Where objects grows on the stack along with the recursion
 * and is turned into text for messages and asset links. Derived readers adapt object references,
 * asset permission and the message prefix through virtual methods.
 */
#include "engine/scene/value_reader.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/resource_path.h"
#include "engine/scene/resources.h"

namespace engine::scene {
namespace {

using core::FieldInfo;
using core::FieldKind;
using core::TypeInfo;

// Takes "#rrggbb" or "#rrggbbaa". "#ff8000" gives 1, 128/255 = 0.502 and 0, with alpha left at 1.
// On failure out is untouched, since it is assigned after the last pair has parsed.
bool hexColor(std::string_view s, core::Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  // The length check above bounds this to three or four pairs, so channels cannot overflow: with 7
  // characters i stops at 3, with 9 at 4.
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    unsigned value = 0;
    const char* begin = s.data() + 1 + i * 2;
    auto [end, ec] = std::from_chars(begin, begin + 2, value, 16);
    // from_chars stops quietly at the first character that is not a hex digit, so "f" followed by
    // "g" would pass as 15 without the check on end.
    if (ec != std::errc() || end != begin + 2) return false;
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// The key must be an int from its first to its last character: "3" and "-3" pass, while "3.5",
// "+3", "3 " and "3000000000" (out of range) fail.
bool wholeNumberText(const std::string& key) {
  int value = 0;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
  return !key.empty() && ec == std::errc() && end == key.data() + key.size();
}

// Tangents from the neighbouring points, so that the curve passes through them smoothly.
core::AnimationCurve smoothThrough(std::vector<core::Keyframe> keys) {
  // At either end the missing neighbour is the point itself, which makes the slope one-sided. For
  // (0,0), (1,2), (3,2) the slopes are 2/1 = 2, 2/3 = 0.67 and 0/2 = 0. Only tangents are written,
  // so later steps still see the original times and values.
  for (size_t i = 0; i < keys.size(); ++i) {
    const core::Keyframe& a = keys[i == 0 ? 0 : i - 1];
    const core::Keyframe& b = keys[i + 1 == keys.size() ? i : i + 1];
    // Neighbours at the same time would divide by zero, so they get a flat tangent.
    float slope = b.time != a.time ? (b.value - a.value) / (b.time - a.time) : 0.0f;
    keys[i].inTangent = keys[i].outTangent = slope;
  }
  return core::AnimationCurve(std::move(keys));
}

// nlohmann's message without its "[json.exception.parse_error.101] " tag.
std::string jsonMessage(const std::exception& e) {
  std::string_view what = e.what();
  size_t tag = what.find("] ");
  // A message without the tag is kept whole.
  return std::string(tag == std::string_view::npos ? what : what.substr(tag + 2));
}

}  // namespace

core::Result<Json> parseJson(std::string_view text, const std::string& label, size_t maxBytes) {
  // The limit is checked before parsing, so an oversized text costs no parsing time or memory.
  if (text.size() > maxBytes) {
    return core::Result<Json>::failure(label + ": larger than the limit of " + std::to_string(maxBytes) + " bytes");
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    return core::Result<Json>::failure(label + ": invalid JSON: " + jsonMessage(e));
  }
}

// Walks up to the outermost Where first, then appends its own part on the way back. The parents
// are plain pointers to callers' objects, so this must run while those callers are still active.
std::string Where::text() const {
  std::string out = parent ? parent->text() : std::string();
  if (index != kNoIndex) {
    out += '[' + std::to_string(index) + ']';
  } else {
    // A root with an empty name adds nothing, so its first member is written without a leading
    // dot.
    if (!out.empty()) out += '.';
    out += name;
  }
  return out;
}

std::string inQuotes(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '\'';
  out += s;
  out += '\'';
  return out;
}

// Goes through double, so 3.0 is accepted as 3 while 1.5 is refused. The range is checked before
// the cast, because converting an out-of-range double to int is undefined. On failure out keeps
// its value.
bool wholeNumber(const Json& j, int& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  if (std::floor(d) != d || d < static_cast<double>(INT_MIN) || d > static_cast<double>(INT_MAX)) return false;
  out = static_cast<int>(d);
  return true;
}

bool floatNumber(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // together with values too large for a float.
  if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return false;
  out = static_cast<float>(d);
  return true;
}

// The caller's buffer must hold the larger of count and maxCount. Entries beyond the array's
// length keep what the caller put there, which is how optional trailing numbers get their
// defaults. After a failure the buffer may be partly overwritten.
bool numbers(const Json& j, size_t count, float* out, size_t maxCount) {
  if (!j.is_array() || j.size() < count || j.size() > std::max(count, maxCount)) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!floatNumber(j[i], out[i])) return false;
  }
  return true;
}

// A bad or unknown member is logged and skipped while the rest are still read. The results hold
// pointers into fields, so that vector must outlive them and must not be reallocated.
void ValueReader::readFields(const std::vector<FieldInfo>& fields, const Json& j, std::vector<FieldValue>& out,
                             const Where& where, int node) {
  for (const auto& [key, value] : j.items()) {
    Where at = where.member(key);
    // A named copy: clang 14 cannot capture a structured binding.
    auto field = std::find_if(fields.begin(), fields.end(), [&name = key](const FieldInfo& f) { return f.name == name; });
    if (field == fields.end()) {
      problem(node, &at, "unknown field");
      continue;
    }
    Value v;
    if (readValue(*field->type, value, v, at, node)) out.push_back({&*field, std::move(v)});
  }
}

bool ValueReader::readValue(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node) {
  // Set before dispatch, so the readers below fill in just the data.
  out.type = &t;
  switch (t.kind) {
    case FieldKind::Curve: return readCurve(j, out, where, node);
    case FieldKind::Enum: return readEnum(t, j, out, where, node);
    case FieldKind::ObjectRef: return readRef(j, out, where, node);
    case FieldKind::Asset: return readAsset(t, j, out, where, node);
    case FieldKind::Array: return readArray(t, j, out, where, node);
    case FieldKind::Struct: return readStruct(t, j, out, where, node);
    case FieldKind::Map: return readMap(t, j, out, where, node);
    case FieldKind::Optional: return readOptional(t, j, out, where, node);
    default: return readPlain(t, j, out, where, node);
  }
}

// Accepts three spellings: a list in field order for positional types, an object by field names,
// or a bare value for the shorthand field. An object is always read by names, even if the
// shorthand field is itself a struct. A bad member of an object loses that field alone, but a bad
// value in a list fails the whole struct.
bool ValueReader::readStruct(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node) {
  std::vector<FieldValue> fields;
  if (j.is_array() && t.positional) {
    if (!readPositional(t, j, fields, where, node)) return false;
  } else if (!j.is_object()) {
    const FieldInfo* alone = t.shorthand.empty() ? nullptr : t.findField(t.shorthand);
    if (!alone) return problem(node, &where, "expected an object with the fields of " + t.name);
    Value v;
    // Uses the struct's own path, because the shorthand field's name does not appear in the file.
    if (!readValue(*alone->type, j, v, where, node)) return false;
    fields.push_back({alone, std::move(v)});
  } else {
    readFields(t.fields, j, fields, where, node);
  }
  out.data = std::move(fields);
  return true;
}

bool ValueReader::readPositional(const TypeInfo& t, const Json& j, std::vector<FieldValue>& out, const Where& where,
                                 int node) {
  // A last field of array kind takes all remaining values, written flat. With fields x, y and an
  // array, [1, 2, 5, 6] has leading = 2 and gives the array [5, 6], while [1, 2] gives it an empty
  // one.
  const bool restInLast = !t.fields.empty() && t.fields.back().type->kind == FieldKind::Array;
  const size_t leading = restInLast ? t.fields.size() - 1 : t.fields.size();
  if (j.size() < leading || (!restInLast && j.size() > leading)) {
    return problem(node, &where, "expected a list of " + std::to_string(leading) + (restInLast ? " or more" : "") +
                                     " values for the fields of " + t.name);
  }
  for (size_t i = 0; i < t.fields.size(); ++i) {
    Json rest;
    // Copies the tail into a JSON array of its own so that readArray can take it. Its indexes
    // restart at 0, so in the example above a problem with the 6 is reported at [2][1].
    if (i == leading) rest = Json(j.begin() + static_cast<std::ptrdiff_t>(leading), j.end());
    Value v;
    if (!readValue(*t.fields[i].type, i == leading ? rest : j[i], v, where.element(i), node)) return false;
    out.push_back({&t.fields[i], std::move(v)});
  }
  return true;
}

bool ValueReader::readPlain(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node) {
  // The fourth number starts at 1 so that a colour written as [r, g, b] is opaque. The kinds with
  // fewer numbers ignore it.
  float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  int whole = 0;
  switch (t.kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) return problem(node, &where, "expected true or false");
      out.data = j.get<bool>();
      return true;
    case FieldKind::Int:
      if (!wholeNumber(j, whole)) return problem(node, &where, "expected a whole number");
      out.data = whole;
      return true;
    case FieldKind::Float:
      if (!floatNumber(j, v[0])) return problem(node, &where, "expected a number");
      out.data = v[0];
      return true;
    case FieldKind::String:
      if (!j.is_string()) return problem(node, &where, "expected a string");
      out.data = j.get<std::string>();
      return true;
    case FieldKind::Vector2:
      if (!numbers(j, 2, v)) return problem(node, &where, "expected [x, y]");
      out.data = core::Vector2(v[0], v[1]);
      return true;
    case FieldKind::Vector3:
      if (!numbers(j, 3, v)) return problem(node, &where, "expected [x, y, z]");
      out.data = core::Vector3(v[0], v[1], v[2]);
      return true;
    case FieldKind::Quaternion:
      if (!numbers(j, 3, v)) return problem(node, &where, "expected Euler angles [x, y, z] in degrees");
      out.data = core::Quaternion::euler(v[0], v[1], v[2]);
      return true;
    case FieldKind::Color: {
      core::Color c;
      // Text must be a hex colour and anything else must be a list of three or four numbers. The
      // two forms leave their result in different variables, c and v, hence the second test below.
      if (j.is_string() ? !hexColor(j.get_ref<const std::string&>(), c) : !numbers(j, 3, v, 4)) {
        return problem(node, &where, "expected a colour [r, g, b, a] or \"#rrggbbaa\"");
      }
      out.data = j.is_string() ? c : core::Color(v[0], v[1], v[2], v[3]);
      return true;
    }
    case FieldKind::Rect:
      if (!numbers(j, 4, v)) return problem(node, &where, "expected [x, y, width, height]");
      out.data = core::Rect(v[0], v[1], v[2], v[3]);
      return true;
    default:
      return problem(node, &where, "a field of type " + t.name + " cannot be read from a file");
  }
}

// {"keys": [[time, value, inTangent, outTangent], ...]}, or [[x, y], ...]: a smooth curve
// through the points.
bool ValueReader::readCurve(const Json& j, Value& out, const Where& where, int node) {
  // The two forms differ in strictness: a point list needs at least two points and gets computed
  // tangents, while the "keys" form takes its tangents as written and may be empty. One bad point
  // drops the whole curve.
  std::vector<core::Keyframe> keys;
  if (j.is_array()) {
    for (const Json& k : j) {
      float v[2];
      if (!numbers(k, 2, v)) return problem(node, &where, "expected a list of [x, y] points");
      keys.push_back({v[0], v[1], 0.0f, 0.0f});
    }
    if (keys.size() < 2) return problem(node, &where, "expected at least two [x, y] points");
    out.data = smoothThrough(std::move(keys));
    return true;
  }
  const char* expected = "expected {\"keys\": [[time, value, inTangent, outTangent], ...]} or [[x, y], ...]";
  if (!j.is_object() || j.size() != 1 || !j.contains("keys") || !j["keys"].is_array()) {
    return problem(node, &where, expected);
  }
  for (const Json& k : j["keys"]) {
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // A key has two numbers, with both tangents left at 0, or four. Three would give an inTangent
    // without an outTangent, so that length is refused.
    if (!numbers(k, 2, v, 4) || k.size() == 3) return problem(node, &where, expected);
    keys.push_back({v[0], v[1], v[2], v[3]});
  }
  out.data = core::AnimationCurve(std::move(keys));
  return true;
}

// A name must match exactly, including case. A number must be one of the listed values, unless the
// type lists none, in which case any int is accepted. Both are stored as the int.
bool ValueReader::readEnum(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node) {
  int value = 0;
  if (j.is_string()) {
    const std::string& name = j.get_ref<const std::string&>();
    auto named = std::find_if(t.enumValues.begin(), t.enumValues.end(), [&](const auto& e) { return e.first == name; });
    if (named == t.enumValues.end()) return problem(node, &where, "unknown value " + inQuotes(name) + " of " + t.name);
    value = named->second;
  } else if (!wholeNumber(j, value)) {
    return problem(node, &where, "expected a value name or number of " + t.name);
  } else if (!t.enumValues.empty() &&
             std::none_of(t.enumValues.begin(), t.enumValues.end(), [&](const auto& e) { return e.second == value; })) {
    return problem(node, &where, "no value " + std::to_string(value) + " in " + t.name);
  }
  out.data = value;
  return true;
}

// The base reader has no objects to look up, so it refuses every reference; a derived reader
// overrides this.
bool ValueReader::readRef(const Json&, Value&, const Where& where, int node) {
  return problem(node, &where, "references to objects belong in scene and prefab files");
}

bool ValueReader::assetAllowed(const TypeInfo&, const std::string&, const Where&, int) { return true; }

bool ValueReader::readAsset(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node) {
  if (j.is_null()) {
    // An explicit null succeeds with an empty link, unlike a failed read, which leaves the field
    // at its default.
    out.data = AssetLink{};
    return true;
  }
  const Json* path = &j;
  if (j.is_object() && j.size() == 1 && j.contains("asset")) path = &j["asset"];
  if (!path->is_string()) return problem(node, &where, "expected a resource path or {\"asset\": path}");
  const std::string& name = path->get_ref<const std::string&>();
  if (!Resources::hasLoader(t.assetKind)) {
    return problem(node, &where, "no loader for assets of kind " + inQuotes(t.assetKind));
  }
  if (core::Status checked = checkResourcePath(name); !checked) return problem(node, &where, checked.error());
  // Asked before loading, so a refused asset is never loaded from here. An override that returns
  // false must log the problem itself, as no message is added.
  if (!assetAllowed(t, name, where, node)) return false;
  std::shared_ptr<core::Asset> asset = Resources::load(t.assetKind, name);
  if (!asset) return problem(node, &where, "missing asset " + inQuotes(name) + " (" + t.assetKind + ")");
  // The location is stored as text because the Where chain is gone once reading returns.
  out.data = AssetLink{std::move(asset), prefix(node, &where)};
  return true;
}

// Succeeds for any array, even if every element failed. For ints, [1, "x", 3] logs one problem and
// yields three elements, the middle one without data.
bool ValueReader::readArray(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node) {
  if (!j.is_array()) return problem(node, &where, "expected an array");
  std::vector<Value> elements(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    // An element that cannot be read stays at its default; the others keep their places.
    if (!readValue(*t.element, j[i], elements[i], where.element(i), node)) elements[i] = Value{t.element, {}};
  }
  out.data = std::move(elements);
  return true;
}

bool ValueReader::readMap(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node) {
  if (!j.is_object()) {
    return problem(node, &where, t.wholeNumberKeys ? "expected an object by whole numbers (\"3\": ...)"
                                                   : "expected an object by names");
  }
  std::vector<MapEntry> entries;
  for (const auto& [key, value] : j.items()) {
    Where at = where.member(key);
    // Only the form of the key is checked; the entry stores it as text, so "3" and "03" remain
    // separate entries.
    if (t.wholeNumberKeys && !wholeNumberText(key)) {
      problem(node, &at, "expected a whole number as the key");
      continue;
    }
    Value v;
    if (readValue(*t.element, value, v, at, node)) entries.push_back({key, std::move(v)});
  }
  out.data = std::move(entries);
  return true;
}

// Represents the optional as a list of no elements for null or one for a value. If the value
// cannot be read the whole optional fails, so the mistake is not taken for an explicit null.
bool ValueReader::readOptional(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node) {
  std::vector<Value> held;
  if (!j.is_null()) {
    held.emplace_back();
    if (!readValue(*t.element, j, held.back(), where, node)) return false;
  }
  out.data = std::move(held);
  return true;
}

std::string ValueReader::prefix(int, const Where* where) const {
  return where ? label_ + ": " + where->text() : label_;
}

// The constant false lets a reader log and fail in one return statement. The count goes up with
// each call, so problems() tells a caller whether anything was left out even where the outer read
// succeeded.
bool ValueReader::problem(int node, const Where* where, std::string_view message) {
  ++problems_;
  core::Log::error(prefix(node, where) + ": " + std::string(message));
  return false;
}

}  // namespace engine::scene
