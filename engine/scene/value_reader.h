#pragma once
// The one reader of field values from JSON, for scene and prefab files and for every settings
// or content record (engine/scene only: it shows nlohmann's JSON type). Values are checked
// against the registered types; each problem is logged with file, object and field as
// "Scenes/a.json: object 'A/B', LevelController.Missions[0].Name: expected a string", and the
// value is left out, so the field keeps its default.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/type_info.h"
#include "engine/scene/blueprint.h"

namespace engine::scene {

// Keys keep the file's order, so problems are reported in the order they were written.
using Json = nlohmann::ordered_json;

// Where a value sits inside its component, record or object: "LevelController.Missions[0].Name".
struct Where {
  static constexpr size_t kNoIndex = static_cast<size_t>(-1);

  const Where* parent = nullptr;
  std::string_view name;
  size_t index = kNoIndex;

  Where member(std::string_view n) const { return Where{this, n, kNoIndex}; }
  Where element(size_t i) const { return Where{this, {}, i}; }
  std::string text() const;
};

// The document, or "label: invalid JSON: ..." (a number beyond a double's range included) or
// "label: larger than the limit of N bytes".
core::Result<Json> parseJson(std::string_view text, const std::string& label, size_t maxBytes);

std::string inQuotes(std::string_view s);
// A number that fits an int or a float; false for anything else (text, 1.5 for an int, 1e300).
bool wholeNumber(const Json& j, int& out);
bool floatNumber(const Json& j, float& out);
// An array of exactly `count` numbers (or between `count` and `maxCount`).
bool numbers(const Json& j, size_t count, float* out, size_t maxCount = 0);

class ValueReader {
 public:
  // `label` names the file in messages ("Scenes/menu.json", "Vehicles/Common.json").
  explicit ValueReader(std::string label) : label_(std::move(label)) {}
  virtual ~ValueReader() = default;

  // Reads the members of `j` that `fields` name; a member they do not name is a problem.
  void readFields(const std::vector<core::FieldInfo>& fields, const Json& j, std::vector<FieldValue>& out,
                  const Where& where, int node);
  bool readValue(const core::TypeInfo& t, const Json& j, Value& out, const Where& where, int node);

  // Logs one problem and returns false. `node` is the object it concerns (-1 for none).
  bool problem(int node, const Where* where, std::string_view message);
  int problems() const { return problems_; }
  const std::string& label() const { return label_; }

 protected:
  // "Vehicles/Common.json: engine.maxRpm"; the scene reader names the object too.
  virtual std::string prefix(int node, const Where* where) const;
  // References to objects: only scenes and prefabs have objects to name.
  virtual bool readRef(const Json& j, Value& out, const Where& where, int node);
  // Whether an asset may be loaded while this file is read (a prefab may not name itself).
  virtual bool assetAllowed(const core::TypeInfo& t, const std::string& path, const Where& where, int node);

 private:
  bool readPlain(const core::TypeInfo& t, const Json& j, Value& out, const Where& where, int node);
  bool readStruct(const core::TypeInfo& t, const Json& j, Value& out, const Where& where, int node);
  bool readPositional(const core::TypeInfo& t, const Json& j, std::vector<FieldValue>& out, const Where& where,
                      int node);
  bool readCurve(const Json& j, Value& out, const Where& where, int node);
  bool readEnum(const core::TypeInfo& t, const Json& j, Value& out, const Where& where, int node);
  bool readAsset(const core::TypeInfo& t, const Json& j, Value& out, const Where& where, int node);
  bool readArray(const core::TypeInfo& t, const Json& j, Value& out, const Where& where, int node);
  bool readMap(const core::TypeInfo& t, const Json& j, Value& out, const Where& where, int node);
  bool readOptional(const core::TypeInfo& t, const Json& j, Value& out, const Where& where, int node);

  std::string label_;
  int problems_ = 0;
};

}  // namespace engine::scene
