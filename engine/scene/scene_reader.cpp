#include "engine/scene/scene_reader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <map>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/text_file.h"
#include "engine/scene/blueprint.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resource_path.h"
#include "engine/scene/resources.h"

namespace engine::scene {
namespace {

// Keys keep the file's order, so problems are reported in the order they were written.
using Json = nlohmann::ordered_json;
using core::FieldInfo;
using core::FieldKind;
using core::TypeInfo;
using ReadResult = core::Result<SceneRead>;

constexpr size_t kNoIndex = static_cast<size_t>(-1);

// Where a value sits inside its component or object: "LevelController.Missions[0].Name".
struct Where {
  const Where* parent = nullptr;
  std::string_view name;
  size_t index = kNoIndex;

  Where member(std::string_view n) const { return Where{this, n, kNoIndex}; }
  Where element(size_t i) const { return Where{this, {}, i}; }
  std::string text() const {
    std::string out = parent ? parent->text() : std::string();
    if (index != kNoIndex) {
      out += '[' + std::to_string(index) + ']';
    } else {
      if (!out.empty()) out += '.';
      out += name;
    }
    return out;
  }
};

// The prefab files being read on this thread: a prefab that names one of them would never end.
thread_local std::vector<std::string> prefabsBeingRead;

bool wholeNumber(const Json& j, int& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  if (std::floor(d) != d || d < static_cast<double>(INT_MIN) || d > static_cast<double>(INT_MAX)) return false;
  out = static_cast<int>(d);
  return true;
}

// An array of exactly `count` numbers (or between `count` and `maxCount`).
bool numbers(const Json& j, size_t count, float* out, size_t maxCount = 0) {
  if (!j.is_array() || j.size() < count || j.size() > std::max(count, maxCount)) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

bool hexColor(std::string_view s, core::Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    unsigned value = 0;
    const char* begin = s.data() + 1 + i * 2;
    auto [end, ec] = std::from_chars(begin, begin + 2, value, 16);
    if (ec != std::errc() || end != begin + 2) return false;
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

std::string inQuotes(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '\'';
  out += s;
  out += '\'';
  return out;
}

std::string lastSegment(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

class Reader {
 public:
  Reader(std::string label, bool prefab, std::atomic<float>* progress)
      : label_(std::move(label)), prefab_(prefab), progress_(progress), bp_(std::make_shared<Blueprint>()) {}

  ReadResult readScene(const Json& doc);
  ReadResult readPrefab(const Json& doc);

 private:
  struct FieldJob {
    int component;
    const Json* fields;
  };

  // Structure: objects, components, prefab instances.
  int readObject(const Json& j, int parent, const Where& where);
  int readPlainObject(const Json& j, int parent);
  int readInstance(const Json& j, int parent);
  std::shared_ptr<const Prefab> loadPrefab(const std::string& path, std::string& why) const;
  int placePrefab(const Prefab& prefab, int parent);
  void readObjectKeys(const Json& j, int node);
  void readLayer(const Json& j, int node);
  void readTransform(const Json& j, int node);
  void readId(const Json& j, int node, int component, const Where& where);
  void readComponents(const Json& j, int node, std::string_view key);
  void readComponent(const Json& j, int node, const Where& where);
  void readChildren(const Json& j, int node, std::string_view key);
  void readOverrides(const Json& j, int root, const Prefab& prefab, int firstComponent);
  void readOverride(const Json& j, int target, const Prefab& prefab, int firstComponent);
  void readComponentOverride(const Json& j, int component, const Where& where);
  int findOverrideComponent(std::string_view key, int target, const Prefab& prefab, int firstComponent) const;
  void checkKeys(const Json& j, int node, const Where* where, std::initializer_list<std::string_view> allowed);
  int addNode(NodeSpec node, int parent);

  // Values, read once every object exists so that references may point forwards.
  void readFieldJobs();
  void readFields(const std::vector<FieldInfo>& fields, const Json& j, std::vector<FieldValue>& out,
                  const Where& where, int node);
  bool readValue(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node);
  bool readPlain(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node);
  bool readCurve(const Json& j, Value& out, const Where& where, int node);
  bool readEnum(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node);
  bool readRef(const Json& j, Value& out, const Where& where, int node);
  bool readAsset(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node);
  bool readArray(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node);

  // Names
  int resolve(std::string_view path) const;
  int resolveBelow(int root, std::string_view path) const;
  int descend(const std::vector<int>* level, std::string_view path) const;

  std::string prefix(int node, const Where* where) const;
  bool problem(int node, const Where* where, std::string_view message);
  void setProgress(float from, float to, size_t done, size_t total) const;
  // A fault that ends the read (a limit passed): nothing more is read, and the read fails.
  void stop(std::string why);
  bool stopped() const { return !fatal_.empty(); }
  ReadResult result();

  std::string label_;
  bool prefab_;
  std::atomic<float>* progress_;
  std::shared_ptr<Blueprint> bp_;
  std::vector<std::vector<int>> children_;
  std::vector<int> depth_;  // of each node: 1 for a top-level object
  std::string fatal_;
  std::vector<int> tops_;
  std::map<std::string, ObjectLink, std::less<>> ids_;
  std::vector<FieldJob> jobs_;
  int problems_ = 0;
};

// ---- Structure ----

ReadResult Reader::readScene(const Json& doc) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    return ReadResult::failure(label_ + ": expected {\"objects\": [...]} at the top");
  }
  Where top{nullptr, "objects"};
  checkKeys(doc, -1, nullptr, {"objects"});
  const Json& objects = doc["objects"];
  for (size_t i = 0; i < objects.size(); ++i) {
    readObject(objects[i], -1, top.element(i));
    setProgress(0.3f, 0.6f, i + 1, objects.size());
  }
  readFieldJobs();
  return result();
}

ReadResult Reader::readPrefab(const Json& doc) {
  if (!doc.is_object()) return ReadResult::failure(label_ + ": expected one object at the top");
  prefabsBeingRead.push_back(label_);
  readObject(doc, -1, Where{nullptr, "root"});
  readFieldJobs();
  prefabsBeingRead.pop_back();
  return result();
}

ReadResult Reader::result() {
  if (stopped()) return ReadResult::failure(label_ + ": " + fatal_);
  bp_->setIds(std::move(ids_));
  return SceneRead{std::move(bp_), problems_};
}

void Reader::stop(std::string why) {
  if (!stopped()) fatal_ = std::move(why);
}

int Reader::readObject(const Json& j, int parent, const Where& where) {
  if (stopped()) return -1;
  if (!j.is_object()) {
    problem(parent, &where, "expected an object");
    return -1;
  }
  return j.contains("prefab") ? readInstance(j, parent) : readPlainObject(j, parent);
}

int Reader::readPlainObject(const Json& j, int parent) {
  int node = addNode(NodeSpec{}, parent);
  if (stopped()) return node;
  readObjectKeys(j, node);
  checkKeys(j, node, nullptr, {"name", "id", "tag", "layer", "active", "transform", "components", "children"});
  readComponents(j, node, "components");
  readChildren(j, node, "children");
  return node;
}

int Reader::readInstance(const Json& j, int parent) {
  const Json& path = j["prefab"];
  std::string why = "expected a resource path";
  std::shared_ptr<const Prefab> prefab = path.is_string() ? loadPrefab(path.get<std::string>(), why) : nullptr;
  int node = -1;
  int firstComponent = static_cast<int>(bp_->components().size());
  if (prefab) {
    node = placePrefab(*prefab, parent);
  } else if (!stopped()) {
    // The object stays, empty, so that what the file adds to it and references to it still work.
    NodeSpec placeholder;
    if (path.is_string()) placeholder.name = lastSegment(path.get<std::string>());
    node = addNode(std::move(placeholder), parent);
    Where w{nullptr, "prefab"};
    problem(node, &w, why);
  }
  if (stopped()) return -1;
  readObjectKeys(j, node);
  checkKeys(j, node, nullptr,
            {"prefab", "name", "id", "tag", "layer", "active", "transform", "overrides", "components", "children"});
  if (prefab && j.contains("overrides")) readOverrides(j["overrides"], node, *prefab, firstComponent);
  readComponents(j, node, "components");
  readChildren(j, node, "children");
  return node;
}

std::shared_ptr<const Prefab> Reader::loadPrefab(const std::string& path, std::string& why) const {
  if (core::Status checked = checkResourcePath(path); !checked) {
    why = checked.error();
    return nullptr;
  }
  if (std::find(prefabsBeingRead.begin(), prefabsBeingRead.end(), path + ".json") != prefabsBeingRead.end()) {
    why = "prefab " + inQuotes(path) + " contains itself";
    return nullptr;
  }
  if (!Resources::hasLoader(Prefab::kAssetKind)) {
    why = "no loader for assets of kind 'Prefab'";
    return nullptr;
  }
  auto prefab = std::dynamic_pointer_cast<const Prefab>(Resources::load(Prefab::kAssetKind, path));
  if (!prefab || prefab->blueprint().nodes().empty()) why = "missing prefab " + inQuotes(path);
  return prefab && !prefab->blueprint().nodes().empty() ? prefab : nullptr;
}

int Reader::placePrefab(const Prefab& prefab, int parent) {
  if (bp_->nodes().size() + prefab.blueprint().nodes().size() > SceneReader::kMaxObjects) {
    stop("more than " + std::to_string(SceneReader::kMaxObjects) + " objects once prefab " +
         inQuotes(prefab.name()) + " is placed");
    return -1;
  }
  int first = bp_->append(prefab.blueprint(), parent);
  for (int n = first; n < static_cast<int>(bp_->nodes().size()); ++n) {
    children_.emplace_back();
    int p = bp_->node(n).parent;
    (p >= 0 ? children_[static_cast<size_t>(p)] : tops_).push_back(n);
    depth_.push_back(p >= 0 ? depth_[static_cast<size_t>(p)] + 1 : 1);
    if (depth_.back() > SceneReader::kMaxDepth) {
      stop("objects nested more than " + std::to_string(SceneReader::kMaxDepth) + " deep once prefab " +
           inQuotes(prefab.name()) + " is placed");
    }
  }
  return first;
}

int Reader::addNode(NodeSpec node, int parent) {
  node.parent = parent;
  int index = bp_->addNode(std::move(node));
  children_.emplace_back();
  (parent >= 0 ? children_[static_cast<size_t>(parent)] : tops_).push_back(index);
  depth_.push_back(parent >= 0 ? depth_[static_cast<size_t>(parent)] + 1 : 1);
  if (depth_.back() > SceneReader::kMaxDepth) {
    stop("objects nested more than " + std::to_string(SceneReader::kMaxDepth) + " deep at " + inQuotes(bp_->pathOf(index)));
  } else if (bp_->nodes().size() > SceneReader::kMaxObjects) {
    stop("more than " + std::to_string(SceneReader::kMaxObjects) + " objects");
  }
  return index;
}

void Reader::readObjectKeys(const Json& j, int node) {
  NodeSpec& n = bp_->node(node);
  auto text = [&](const char* key, std::string& out) {
    if (!j.contains(key)) return;
    Where w{nullptr, key};
    if (j[key].is_string()) {
      out = j[key].get<std::string>();
    } else {
      problem(node, &w, "expected a string");
    }
  };
  text("name", n.name);
  text("tag", n.tag);
  if (j.contains("active")) {
    Where w{nullptr, "active"};
    if (j["active"].is_boolean()) {
      n.active = j["active"].get<bool>();
    } else {
      problem(node, &w, "expected true or false");
    }
  }
  if (j.contains("layer")) readLayer(j["layer"], node);
  if (j.contains("transform")) readTransform(j["transform"], node);
  if (j.contains("id")) readId(j["id"], node, -1, Where{nullptr, "id"});
}

void Reader::readLayer(const Json& j, int node) {
  Where w{nullptr, "layer"};
  int layer = -1;
  if (j.is_string()) {
    layer = core::Layers::nameToLayer(j.get<std::string>());
    if (layer < 0) {
      problem(node, &w, "unknown layer " + inQuotes(j.get<std::string>()));
      return;
    }
  } else if (!wholeNumber(j, layer) || layer < 0 || layer >= core::Layers::kCount) {
    problem(node, &w, "expected a layer name or a number from 0 to 31");
    return;
  }
  bp_->node(node).layer = layer;
}

void Reader::readTransform(const Json& j, int node) {
  Where w{nullptr, "transform"};
  if (!j.is_object()) {
    problem(node, &w, "expected an object with position, rotation and scale");
    return;
  }
  checkKeys(j, node, &w, {"position", "rotation", "scale"});
  NodeSpec& n = bp_->node(node);
  auto vector = [&](const char* key, auto&& apply) {
    if (!j.contains(key)) return;
    float v[3];
    Where at = w.member(key);
    if (numbers(j[key], 3, v)) {
      apply(core::Vector3(v[0], v[1], v[2]));
    } else {
      problem(node, &at, "expected [x, y, z]");
    }
  };
  vector("position", [&](core::Vector3 v) { n.position = v; });
  vector("rotation", [&](core::Vector3 v) { n.rotation = core::Quaternion::euler(v); });
  vector("scale", [&](core::Vector3 v) { n.scale = v; });
}

void Reader::readId(const Json& j, int node, int component, const Where& where) {
  if (!j.is_string() || j.get<std::string>().empty()) {
    problem(node, &where, "expected a name");
    return;
  }
  auto [it, added] = ids_.try_emplace(j.get<std::string>(), ObjectLink{node, component, {}});
  if (!added) problem(node, &where, "the id " + inQuotes(it->first) + " is used twice");
}

void Reader::readComponents(const Json& j, int node, std::string_view key) {
  auto found = j.find(std::string(key));
  if (found == j.end()) return;
  Where w{nullptr, key};
  if (!found->is_array()) {
    problem(node, &w, "expected an array of components");
    return;
  }
  for (size_t i = 0; i < found->size(); ++i) readComponent((*found)[i], node, w.element(i));
}

void Reader::readComponent(const Json& j, int node, const Where& where) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
    problem(node, &where, "expected {\"type\": name, \"fields\": {...}}");
    return;
  }
  const std::string& typeName = j["type"].get_ref<const std::string&>();
  const core::ComponentType* type = core::ComponentRegistry::instance().find(typeName);
  if (!type) {
    problem(node, &where, "unknown component type " + inQuotes(typeName));
    return;
  }
  Where named{nullptr, type->name};
  checkKeys(j, node, &named, {"type", "id", "enabled", "fields"});
  int component = bp_->addComponent(ComponentSpec{type, node, true, {}});
  readComponentOverride(j, component, named);
  if (j.contains("id")) readId(j["id"], node, component, named.member("id"));
}

// "enabled" and "fields" of a component entry, in an object or in an override.
void Reader::readComponentOverride(const Json& j, int component, const Where& where) {
  int node = bp_->component(component).node;
  if (j.contains("enabled")) {
    Where w = where.member("enabled");
    if (j["enabled"].is_boolean()) {
      bp_->component(component).enabled = j["enabled"].get<bool>();
    } else {
      problem(node, &w, "expected true or false");
    }
  }
  if (!j.contains("fields")) return;
  if (j["fields"].is_object()) {
    jobs_.push_back({component, &j["fields"]});
  } else {
    Where w = where.member("fields");
    problem(node, &w, "expected an object of field values");
  }
}

void Reader::readChildren(const Json& j, int node, std::string_view key) {
  auto found = j.find(std::string(key));
  if (found == j.end()) return;
  Where w{nullptr, key};
  if (!found->is_array()) {
    problem(node, &w, "expected an array of objects");
    return;
  }
  for (size_t i = 0; i < found->size(); ++i) readObject((*found)[i], node, w.element(i));
}

void Reader::readOverrides(const Json& j, int root, const Prefab& prefab, int firstComponent) {
  Where w{nullptr, "overrides"};
  if (!j.is_object()) {
    problem(root, &w, "expected an object of relative paths");
    return;
  }
  for (const auto& [path, entry] : j.items()) {
    Where at = w.member(path);
    int target = resolveBelow(root, path);
    if (target < 0) {
      problem(root, &at, "no object " + inQuotes(path) + " in prefab " + inQuotes(prefab.name()));
    } else if (!entry.is_object()) {
      problem(root, &at, "expected an object");
    } else {
      readOverride(entry, target, prefab, firstComponent);
    }
  }
}

void Reader::readOverride(const Json& j, int target, const Prefab& prefab, int firstComponent) {
  readObjectKeys(j, target);
  checkKeys(j, target, nullptr,
            {"name", "id", "tag", "layer", "active", "transform", "components", "addComponents", "addChildren"});
  if (j.contains("components")) {
    Where w{nullptr, "components"};
    if (!j["components"].is_object()) {
      problem(target, &w, "expected an object of component types or ids");
    } else {
      for (const auto& [key, entry] : j["components"].items()) {
        Where at{nullptr, key};
        int component = findOverrideComponent(key, target, prefab, firstComponent);
        if (component < 0) {
          problem(target, &at, "no such component on this object of the prefab");
        } else if (!entry.is_object()) {
          problem(target, &at, "expected {\"enabled\": ..., \"fields\": {...}}");
        } else {
          checkKeys(entry, target, &at, {"enabled", "fields"});
          readComponentOverride(entry, component, Where{nullptr, bp_->component(component).type->name});
        }
      }
    }
  }
  readComponents(j, target, "addComponents");
  readChildren(j, target, "addChildren");
}

// A component of the placed prefab by its id there ("#engine") or by type (the first one).
int Reader::findOverrideComponent(std::string_view key, int target, const Prefab& prefab, int firstComponent) const {
  const auto& components = bp_->components();
  if (!key.empty() && key[0] == '#') {
    auto id = prefab.blueprint().ids().find(key.substr(1));
    if (id == prefab.blueprint().ids().end() || id->second.component < 0) return -1;
    int index = firstComponent + id->second.component;
    return components[static_cast<size_t>(index)].node == target ? index : -1;
  }
  for (size_t i = static_cast<size_t>(firstComponent); i < components.size(); ++i) {
    if (components[i].node == target && components[i].type->name == key) return static_cast<int>(i);
  }
  return -1;
}

void Reader::checkKeys(const Json& j, int node, const Where* where, std::initializer_list<std::string_view> allowed) {
  for (const auto& item : j.items()) {
    if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
      problem(node, where, "unknown key " + inQuotes(item.key()));
    }
  }
}

// ---- Values ----

void Reader::readFieldJobs() {
  if (stopped()) return;
  for (size_t i = 0; i < jobs_.size(); ++i) {
    ComponentSpec& c = bp_->component(jobs_[i].component);
    readFields(c.type->fields, *jobs_[i].fields, c.values, Where{nullptr, c.type->name}, c.node);
    setProgress(0.6f, 0.85f, i + 1, jobs_.size());
  }
  jobs_.clear();
}

void Reader::readFields(const std::vector<FieldInfo>& fields, const Json& j, std::vector<FieldValue>& out,
                        const Where& where, int node) {
  for (const auto& [key, value] : j.items()) {
    Where at = where.member(key);
    auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == key; });
    if (field == fields.end()) {
      problem(node, &at, "unknown field");
      continue;
    }
    Value v;
    if (readValue(*field->type, value, v, at, node)) out.push_back({&*field, std::move(v)});
  }
}

bool Reader::readValue(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node) {
  out.type = &t;
  switch (t.kind) {
    case FieldKind::Curve: return readCurve(j, out, where, node);
    case FieldKind::Enum: return readEnum(t, j, out, where, node);
    case FieldKind::ObjectRef: return readRef(j, out, where, node);
    case FieldKind::Asset: return readAsset(t, j, out, where, node);
    case FieldKind::Array: return readArray(t, j, out, where, node);
    case FieldKind::Struct: {
      if (!j.is_object()) return problem(node, &where, "expected an object with the fields of " + t.name);
      std::vector<FieldValue> fields;
      readFields(t.fields, j, fields, where, node);
      out.data = std::move(fields);
      return true;
    }
    default: return readPlain(t, j, out, where, node);
  }
}

bool Reader::readPlain(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node) {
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
      if (!j.is_number()) return problem(node, &where, "expected a number");
      out.data = j.get<float>();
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

bool Reader::readCurve(const Json& j, Value& out, const Where& where, int node) {
  const char* expected = "expected {\"keys\": [[time, value, inTangent, outTangent], ...]}";
  if (!j.is_object() || j.size() != 1 || !j.contains("keys") || !j["keys"].is_array()) {
    return problem(node, &where, expected);
  }
  std::vector<core::Keyframe> keys;
  for (const Json& k : j["keys"]) {
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (!numbers(k, 2, v, 4) || k.size() == 3) return problem(node, &where, expected);
    keys.push_back({v[0], v[1], v[2], v[3]});
  }
  out.data = core::AnimationCurve(std::move(keys));
  return true;
}

bool Reader::readEnum(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node) {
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

bool Reader::readRef(const Json& j, Value& out, const Where& where, int node) {
  if (j.is_null()) {
    out.data = ObjectLink{};
    return true;
  }
  if (!j.is_string()) return problem(node, &where, "expected a path of object names or \"#id\"");
  const std::string& ref = j.get_ref<const std::string&>();
  ObjectLink link;
  if (!ref.empty() && ref[0] == '#') {
    auto id = ids_.find(std::string_view(ref).substr(1));
    if (id != ids_.end()) link = id->second;
  } else {
    link.node = resolve(ref);
  }
  if (link.node < 0) return problem(node, &where, "unresolved reference " + inQuotes(ref));
  link.where = prefix(node, &where);
  out.data = std::move(link);
  return true;
}

bool Reader::readAsset(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node) {
  if (j.is_null()) {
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
  if (t.assetKind == Prefab::kAssetKind &&
      std::find(prefabsBeingRead.begin(), prefabsBeingRead.end(), name + ".json") != prefabsBeingRead.end()) {
    return problem(node, &where, "prefab " + inQuotes(name) + " refers to itself while it is read");
  }
  std::shared_ptr<core::Asset> asset = Resources::load(t.assetKind, name);
  if (!asset) return problem(node, &where, "missing asset " + inQuotes(name) + " (" + t.assetKind + ")");
  out.data = AssetLink{std::move(asset), prefix(node, &where)};
  return true;
}

bool Reader::readArray(const TypeInfo& t, const Json& j, Value& out, const Where& where, int node) {
  if (!j.is_array()) return problem(node, &where, "expected an array");
  std::vector<Value> elements(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    // An element that cannot be read stays at its default; the others keep their places.
    if (!readValue(*t.element, j[i], elements[i], where.element(i), node)) elements[i] = Value{t.element, {}};
  }
  out.data = std::move(elements);
  return true;
}

// ---- Names ----

// In a scene, paths start at the top-level objects; in a prefab, below its root ("." is the root).
int Reader::resolve(std::string_view path) const {
  if (!prefab_) return descend(&tops_, path);
  return resolveBelow(0, path);
}

int Reader::resolveBelow(int root, std::string_view path) const {
  if (path == ".") return root;
  return descend(&children_[static_cast<size_t>(root)], path);
}

int Reader::descend(const std::vector<int>* level, std::string_view path) const {
  while (true) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    auto found = std::find_if(level->begin(), level->end(), [&](int n) { return bp_->node(n).name == name; });
    if (found == level->end()) return -1;
    if (slash == std::string_view::npos) return *found;
    path.remove_prefix(slash + 1);
    level = &children_[static_cast<size_t>(*found)];
  }
}

// "Scenes/a.json: object 'A/B', LevelController.lsa"
std::string Reader::prefix(int node, const Where* where) const {
  std::string text = label_;
  if (node >= 0) text += ": object " + inQuotes(bp_->pathOf(node));
  if (where) text += (node >= 0 ? ", " : ": ") + where->text();
  return text;
}

bool Reader::problem(int node, const Where* where, std::string_view message) {
  ++problems_;
  core::Log::error(prefix(node, where) + ": " + std::string(message));
  return false;
}

void Reader::setProgress(float from, float to, size_t done, size_t total) const {
  if (!progress_ || total == 0) return;
  if (done % 64 != 0 && done != total) return;
  progress_->store(from + (to - from) * static_cast<float>(done) / static_cast<float>(total));
}

// ---- Files ----

// nlohmann's message without its "[json.exception.parse_error.101] " tag.
std::string jsonMessage(const std::exception& e) {
  std::string_view what = e.what();
  size_t tag = what.find("] ");
  return std::string(tag == std::string_view::npos ? what : what.substr(tag + 2));
}

ReadResult parse(std::string_view text, const std::string& label, bool prefab, std::atomic<float>* progress) {
  if (text.size() > SceneReader::kMaxFileBytes) {
    return ReadResult::failure(label + ": larger than the limit of " + std::to_string(SceneReader::kMaxFileBytes) + " bytes");
  }
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // Syntax errors, and numbers that no double holds (1e400).
    return ReadResult::failure(label + ": invalid JSON: " + jsonMessage(e));
  }
  if (progress) progress->store(0.3f);
  Reader reader(label, prefab, progress);
  return prefab ? reader.readPrefab(doc) : reader.readScene(doc);
}

ReadResult readFile(const std::filesystem::path& file, const std::string& label, bool prefab,
                    std::atomic<float>* progress) {
  core::Result<std::string> text = core::readTextFile(file, SceneReader::kMaxFileBytes);
  if (!text) return ReadResult::failure(label + ": " + text.error());
  if (progress) progress->store(0.1f);
  return parse(text.value(), label, prefab, progress);
}

}  // namespace

core::Result<SceneRead> SceneReader::readScene(const std::filesystem::path& file, const std::string& label,
                                               std::atomic<float>* progress) {
  return readFile(file, label, false, progress);
}

core::Result<SceneRead> SceneReader::readPrefab(const std::filesystem::path& file, const std::string& label) {
  return readFile(file, label, true, nullptr);
}

core::Result<SceneRead> SceneReader::parseScene(std::string_view text, const std::string& label,
                                            std::atomic<float>* progress) {
  return parse(text, label, false, progress);
}

core::Result<SceneRead> SceneReader::parsePrefab(std::string_view text, const std::string& label) {
  return parse(text, label, true, nullptr);
}

}  // namespace engine::scene
