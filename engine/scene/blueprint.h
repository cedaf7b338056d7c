#pragma once
// A tree of objects read from a scene or prefab file and checked, with its components and field
// values: the part of loading that touches no world object (it may be made on a worker thread),
// ready to be built into the world on the game thread any number of times.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/quaternion.h"
#include "engine/core/rect.h"
#include "engine/core/type_info.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine::core {
class GameObject;
class Component;
class Transform;
struct ComponentType;
}  // namespace engine::core

namespace engine::scene {

// An object or component of the same blueprint that a reference field points to: the node, and
// the component when the file named one by id. `where` names file, object and field for errors
// that only show once the objects exist.
struct ObjectLink {
  int node = -1;
  int component = -1;
  std::string where;
};

// An asset read in preparation, with the place it was named for errors when it is written.
struct AssetLink {
  std::shared_ptr<core::Asset> asset;
  std::string where;
};

struct FieldValue;
struct MapEntry;

// A value for a field of `type` (records, arrays and maps hold their parts; an optional holds
// none or one). Enum values are ints. An empty value leaves the field at its default.
struct Value {
  using Data = std::variant<std::monostate, bool, int, float, std::string, core::Vector2, core::Vector3,
                            core::Quaternion, core::Color, core::Rect, core::AnimationCurve, ObjectLink, AssetLink,
                            std::vector<Value>, std::vector<FieldValue>, std::vector<MapEntry>>;
  const core::TypeInfo* type = nullptr;
  Data data;
};

struct FieldValue {
  const core::FieldInfo* field = nullptr;
  Value value;
};

struct MapEntry {
  std::string key;
  Value value;
};

// Writes read values into a record of the registered type they were read for (settings and
// other records outside scenes: they hold no references to objects).
void writeRecord(const std::vector<FieldValue>& fields, void* record);

struct NodeSpec {
  std::string name = "GameObject";
  int parent = -1;  // always an earlier node
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  core::Vector3 position;
  core::Quaternion rotation;
  core::Vector3 scale = core::Vector3::one();
};

struct ComponentSpec {
  const core::ComponentType* type = nullptr;
  int node = -1;
  bool enabled = true;
  // Written in order, so a later value (an override) wins over an earlier one.
  std::vector<FieldValue> values;
};

class Blueprint {
 public:
  // Creates every object, then every component, then writes the fields, inside a world build so
  // that nothing wakes before all references are set. Roots go under `parent` (local placement
  // kept). Returns the new object of each node.
  std::vector<core::GameObject*> build(core::Transform* parent = nullptr) const;

  int addNode(NodeSpec node);
  int addComponent(ComponentSpec component);
  // Copies `other` in with its roots under `parent`; references inside it are moved along.
  // Returns the index of its first node.
  int append(const Blueprint& other, int parent);

  NodeSpec& node(int index) { return nodes_[static_cast<size_t>(index)]; }
  const NodeSpec& node(int index) const { return nodes_[static_cast<size_t>(index)]; }
  ComponentSpec& component(int index) { return components_[static_cast<size_t>(index)]; }
  const std::vector<NodeSpec>& nodes() const { return nodes_; }
  const std::vector<ComponentSpec>& components() const { return components_; }
  // Names by parents from the top ("Player/Car").
  std::string pathOf(int node) const;

  // The ids the file gave its objects and components ("lc" -> component 3 of node 0).
  const std::map<std::string, ObjectLink, std::less<>>& ids() const { return ids_; }
  void setIds(std::map<std::string, ObjectLink, std::less<>> ids) { ids_ = std::move(ids); }

 private:
  std::vector<NodeSpec> nodes_;
  std::vector<ComponentSpec> components_;
  std::map<std::string, ObjectLink, std::less<>> ids_;
};

}  // namespace engine::scene
