#include "engine/scene/scene_reader.h"

#include <algorithm>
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
#include "engine/scene/value_reader.h"

namespace engine::scene {
namespace {

using core::FieldInfo;
using core::FieldKind;
using core::TypeInfo;
using ReadResult = core::Result<SceneRead>;

// The prefab files being read on this thread: a prefab that names one of them would never end.
thread_local std::vector<std::string> prefabsBeingRead;

std::string lastSegment(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

class Reader : public ValueReader {
 public:
  Reader(std::string label, bool prefab, std::atomic<float>* progress)
      : ValueReader(std::move(label)), prefab_(prefab), progress_(progress), bp_(std::make_shared<Blueprint>()) {}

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
  bool readRef(const Json& j, Value& out, const Where& where, int node) override;
  bool assetAllowed(const TypeInfo& t, const std::string& path, const Where& where, int node) override;

  // Names
  int resolve(std::string_view path) const;
  int resolveBelow(int root, std::string_view path) const;
  int descend(const std::vector<int>* level, std::string_view path) const;

  std::string prefix(int node, const Where* where) const override;
  void setProgress(float from, float to, size_t done, size_t total) const;
  // A fault that ends the read (a limit passed): nothing more is read, and the read fails.
  void stop(std::string why);
  bool stopped() const { return !fatal_.empty(); }
  ReadResult result();

  bool prefab_;
  std::atomic<float>* progress_;
  std::shared_ptr<Blueprint> bp_;
  std::vector<std::vector<int>> children_;
  std::vector<int> depth_;  // of each node: 1 for a top-level object
  std::string fatal_;
  std::vector<int> tops_;
  std::map<std::string, ObjectLink, std::less<>> ids_;
  std::vector<FieldJob> jobs_;
};

// ---- Structure ----

ReadResult Reader::readScene(const Json& doc) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    return ReadResult::failure(label() + ": expected {\"objects\": [...]} at the top");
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
  if (!doc.is_object()) return ReadResult::failure(label() + ": expected one object at the top");
  prefabsBeingRead.push_back(label());
  readObject(doc, -1, Where{nullptr, "root"});
  readFieldJobs();
  prefabsBeingRead.pop_back();
  return result();
}

ReadResult Reader::result() {
  if (stopped()) return ReadResult::failure(label() + ": " + fatal_);
  bp_->setIds(std::move(ids_));
  return SceneRead{std::move(bp_), problems()};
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

bool Reader::assetAllowed(const TypeInfo& t, const std::string& path, const Where& where, int node) {
  if (t.assetKind == Prefab::kAssetKind &&
      std::find(prefabsBeingRead.begin(), prefabsBeingRead.end(), path + ".json") != prefabsBeingRead.end()) {
    return problem(node, &where, "prefab " + inQuotes(path) + " refers to itself while it is read");
  }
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
  std::string text = label();
  if (node >= 0) text += ": object " + inQuotes(bp_->pathOf(node));
  if (where) text += (node >= 0 ? ", " : ": ") + where->text();
  return text;
}

void Reader::setProgress(float from, float to, size_t done, size_t total) const {
  if (!progress_ || total == 0) return;
  if (done % 64 != 0 && done != total) return;
  progress_->store(from + (to - from) * static_cast<float>(done) / static_cast<float>(total));
}

// ---- Files ----

ReadResult parse(std::string_view text, const std::string& label, bool prefab, std::atomic<float>* progress) {
  core::Result<Json> doc = parseJson(text, label, SceneReader::kMaxFileBytes);
  if (!doc) return ReadResult::failure(doc.error());
  if (progress) progress->store(0.3f);
  Reader reader(label, prefab, progress);
  return prefab ? reader.readPrefab(doc.value()) : reader.readScene(doc.value());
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
