/*
 * Holds a tree of objects as plain data and turns it into live objects. Nodes, components and
 * links refer to each other by index into nodes_ and components_, which is why append() has to
 * shift the indices it copies. build() works in three passes: objects, then components, then field
 * values, so a link may name something that comes later in the lists. FieldWriter does the last
 * pass by walking each value along its TypeInfo, and writeRecord() uses it alone for data without
 * objects.
 */
#include "engine/scene/blueprint.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine::scene {
namespace {

using core::FieldKind;
using core::TypeInfo;

// Moves links to their place after an append, going down through lists and struct fields. With 3
// nodes already there, a link to node 1 becomes 4; a negative index means none and stays as it is.
void shiftLinks(Value& value, int nodeOffset, int componentOffset) {
  if (auto* link = std::get_if<ObjectLink>(&value.data)) {
    if (link->node >= 0) link->node += nodeOffset;
    if (link->component >= 0) link->component += componentOffset;
  } else if (auto* elements = std::get_if<std::vector<Value>>(&value.data)) {
    for (Value& e : *elements) shiftLinks(e, nodeOffset, componentOffset);
  } else if (auto* fields = std::get_if<std::vector<FieldValue>>(&value.data)) {
    for (FieldValue& f : *fields) shiftLinks(f.value, nodeOffset, componentOffset);
  }
}

// A value that holds another type than T leaves the field at what it was.
template <class T>
void put(const Value& value, void* slot) {
  if (const T* v = std::get_if<T>(&value.data)) *static_cast<T*>(slot) = *v;
}

// Writes values into live fields; references become the objects made for their nodes.
class FieldWriter {
 public:
  // Keeps references only, so the blueprint and both lists must outlive the writer. The lists must
  // be in the order of the blueprint's nodes and components, since links index straight into them.
  FieldWriter(const Blueprint& blueprint, const std::vector<core::GameObject*>& objects,
              const std::vector<core::Component*>& components)
      : blueprint_(blueprint), objects_(objects), components_(components) {}

  void write(const Value& value, void* slot) const {
    // A value without a type or content leaves the field's default in place.
    if (!value.type || std::holds_alternative<std::monostate>(value.data)) return;
    const TypeInfo& t = *value.type;
    switch (t.kind) {
      case FieldKind::Bool: return put<bool>(value, slot);
      case FieldKind::Int: return put<int>(value, slot);
      case FieldKind::Float: return put<float>(value, slot);
      case FieldKind::String: return put<std::string>(value, slot);
      case FieldKind::Vector2: return put<core::Vector2>(value, slot);
      case FieldKind::Vector3: return put<core::Vector3>(value, slot);
      case FieldKind::Quaternion: return put<core::Quaternion>(value, slot);
      case FieldKind::Color: return put<core::Color>(value, slot);
      case FieldKind::Rect: return put<core::Rect>(value, slot);
      case FieldKind::Curve: return put<core::AnimationCurve>(value, slot);
      case FieldKind::Enum:
        if (const int* v = std::get_if<int>(&value.data)) t.setEnum(slot, *v);
        return;
      // From here on std::get throws if the value's content does not fit its kind, unlike put(),
      // which passes over it.
      case FieldKind::ObjectRef: return writeRef(t, std::get<ObjectLink>(value.data), slot);
      case FieldKind::Asset: return writeAsset(t, std::get<AssetLink>(value.data), slot);
      case FieldKind::Array: return writeArray(t, std::get<std::vector<Value>>(value.data), slot);
      case FieldKind::Struct: return writeFields(std::get<std::vector<FieldValue>>(value.data), slot);
      case FieldKind::Map: return writeMap(t, std::get<std::vector<MapEntry>>(value.data), slot);
      case FieldKind::Optional: return writeOptional(t, std::get<std::vector<Value>>(value.data), slot);
    }
  }

  void writeFields(const std::vector<FieldValue>& fields, void* owner) const {
    // access() turns the owner's address into that of the field, so nested structs are written in
    // place by the same walk.
    for (const FieldValue& f : fields) write(f.value, f.field->access(owner));
  }

 private:
  void writeRef(const TypeInfo& t, const ObjectLink& link, void* slot) const {
    // A link to no node writes null, as does one that resolve() cannot satisfy, so an old
    // reference does not linger in the field.
    core::Object* target = link.node < 0 ? nullptr : resolve(t, link);
    t.setRef(slot, target);
  }

  core::Object* resolve(const TypeInfo& t, const ObjectLink& link) const {
    // The node index is used even when the link names a component, so it has to be valid in both
    // cases.
    core::GameObject& go = *objects_[static_cast<size_t>(link.node)];
    if (link.component >= 0) {
      // An id of a component also serves a field that wants its object or transform.
      core::Component* c = components_[static_cast<size_t>(link.component)];
      // The component itself is tried first, so a field that accepts several of the three gets the
      // most exact match.
      for (core::Object* candidate : {static_cast<core::Object*>(c), static_cast<core::Object*>(&go),
                                      static_cast<core::Object*>(&go.transform())}) {
        if (t.refAccepts(candidate)) return candidate;
      }
      core::Log::error(link.where + ": the component named is a " + typeName(*c) + ", not what " + t.name +
                       " wants");
      return nullptr;
    }
    // Without a component index the field's type picks what it wants from the object.
    core::Object* target = t.refFromGameObject(go);
    if (!target) {
      core::Log::error(link.where + ": object '" + blueprint_.pathOf(link.node) + "' has no component for " + t.name);
    }
    return target;
  }

  static std::string typeName(const core::Component& c) {
    // A component without a registered type still gets a readable name in the error message.
    return c.type() ? c.type()->name : std::string("component of another type");
  }

  void writeAsset(const TypeInfo& t, const AssetLink& link, void* slot) const {
    if (!t.setAsset(slot, link.asset)) {
      core::Log::error(link.where + ": asset '" + link.asset->name() + "' is not a " + t.assetKind);
    }
  }

  void writeArray(const TypeInfo& t, const std::vector<Value>& elements, void* slot) const {
    // Fresh elements, so that each one starts from its defaults.
    t.arrayResize(slot, 0);
    // The final size is set before any element is written, so growth cannot move elements already
    // filled.
    t.arrayResize(slot, elements.size());
    for (size_t i = 0; i < elements.size(); ++i) write(elements[i], t.arrayAt(slot, i));
  }

  void writeMap(const TypeInfo& t, const std::vector<MapEntry>& entries, void* slot) const {
    // The entries replace what the field's defaults put in the map; they are not merged with it.
    t.mapClear(slot);
    for (const MapEntry& e : entries) write(e.value, t.mapAt(slot, e.key));
  }

  void writeOptional(const TypeInfo& t, const std::vector<Value>& held, void* slot) const {
    // An empty list stands for an optional without a value; otherwise the first element is the
    // value held.
    if (held.empty()) return t.optionalReset(slot);
    write(held.front(), t.optionalEmplace(slot));
  }

  const Blueprint& blueprint_;
  const std::vector<core::GameObject*>& objects_;
  const std::vector<core::Component*>& components_;
};

// Makes one object per node, in the same order, so that a node's index is also its object's index.
std::vector<core::GameObject*> createObjects(const std::vector<NodeSpec>& nodes, core::Transform* parent) {
  std::vector<core::GameObject*> objects;
  objects.reserve(nodes.size());
  for (const NodeSpec& n : nodes) {
    core::GameObject* go = core::GameObject::create(n.name);
    go->setTag(n.tag);
    go->setLayer(n.layer);
    if (!n.active) go->setActive(false);
    // Looks among the objects made so far, so a parent must come before its children in the list.
    // A negative index hangs the node under the caller's parent, which may be null.
    core::Transform* p = n.parent >= 0 ? &objects[static_cast<size_t>(n.parent)]->transform() : parent;
    core::Transform& t = go->transform();
    if (p) t.setParent(p, false);
    // Set after the parenting, as these values are relative to the parent.
    t.setLocalPosition(n.position);
    t.setLocalRotation(n.rotation);
    t.setLocalScale(n.scale);
    objects.push_back(go);
  }
  return objects;
}

std::vector<core::Component*> createComponents(const std::vector<ComponentSpec>& specs,
                                               const std::vector<core::GameObject*>& objects) {
  std::vector<core::Component*> components;
  components.reserve(specs.size());
  for (const ComponentSpec& c : specs) {
    // No values are written yet: a link may name a component that is made later in this loop.
    core::Component* made = c.type->addTo(*objects[static_cast<size_t>(c.node)]);
    if (!c.enabled) made->setEnabled(false);
    components.push_back(made);
  }
  return components;
}

}  // namespace

// Fills a plain record with no objects behind it. The lists are empty, so the fields must not hold
// a link to a node; resolve() would index past their end.
void writeRecord(const std::vector<FieldValue>& fields, void* record) {
  static const Blueprint none;
  static const std::vector<core::GameObject*> noObjects;
  static const std::vector<core::Component*> noComponents;
  FieldWriter(none, noObjects, noComponents).writeFields(fields, record);
}

// The index returned is what later nodes give as their parent and components as their node.
int Blueprint::addNode(NodeSpec node) {
  nodes_.push_back(std::move(node));
  return static_cast<int>(nodes_.size()) - 1;
}

int Blueprint::addComponent(ComponentSpec component) {
  components_.push_back(std::move(component));
  return static_cast<int>(components_.size()) - 1;
}

// Copies another blueprint in under `parent`, an index in this one, or -1 to keep its roots as
// roots. With 5 nodes here, a child of the other's node 0 gets parent 5, and a component on its
// node 1 moves to node 6. Returns where the copied nodes start.
int Blueprint::append(const Blueprint& other, int parent) {
  // Both sizes are taken before anything is added, as the loops below change them.
  const int nodeOffset = static_cast<int>(nodes_.size());
  const int componentOffset = static_cast<int>(components_.size());
  for (NodeSpec node : other.nodes_) {
    node.parent = node.parent >= 0 ? node.parent + nodeOffset : parent;
    nodes_.push_back(std::move(node));
  }
  for (ComponentSpec c : other.components_) {
    c.node += nodeOffset;
    for (FieldValue& f : c.values) shiftLinks(f.value, nodeOffset, componentOffset);
    components_.push_back(std::move(c));
  }
  return nodeOffset;
}

std::string Blueprint::pathOf(int node) const {
  std::vector<const std::string*> names;
  // Climbs from the node to its root, so the names come out leaf first and are joined in reverse,
  // as in "Car/Wheels/Left". A negative index gives an empty path.
  for (int n = node; n >= 0; n = nodes_[static_cast<size_t>(n)].parent) names.push_back(&nodes_[static_cast<size_t>(n)].name);
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += **it;
  }
  return path;
}

// Leaves the blueprint unchanged, so it can be built any number of times. The objects returned are
// in node order, so an index from addNode() or append() finds its object.
std::vector<core::GameObject*> Blueprint::build(core::Transform* parent) const {
  core::World& world = core::World::current();
  // Creation and the writing of values both lie between beginBuild() and endBuild(), so the build
  // ends only once the fields are filled.
  world.beginBuild();
  std::vector<core::GameObject*> objects = createObjects(nodes_, parent);
  std::vector<core::Component*> components = createComponents(components_, objects);
  FieldWriter writer(*this, objects, components);
  for (size_t i = 0; i < components_.size(); ++i) {
    const ComponentSpec& c = components_[i];
    // self() gives the address that the type's field access expects, and components[i] belongs to
    // components_[i] because both lists share one order.
    writer.writeFields(c.values, c.type->self(components[i]));
  }
  world.endBuild();
  return objects;
}

}  // namespace engine::scene
