/*
 * Turns a prefab's blueprint into live objects. Both instantiate overloads go through one build
 * function, differing only in whether a placement replaces the stored one.
 */
#include "engine/scene/prefab.h"

#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/blueprint.h"
#include "engine/scene/instantiate.h"

namespace engine::scene {
namespace {

struct Placement {
  core::Vector3 position;
  core::Quaternion rotation;
};

core::GameObject* build(const Prefab& prefab, core::Transform* parent, const std::optional<Placement>& placement) {
  // front() below needs at least one node, so an empty blueprint ends here with a null result.
  if (prefab.blueprint().nodes().empty()) {
    core::Log::error("[Prefab]: '" + prefab.name() + "' has no objects to instantiate");
    return nullptr;
  }
  // One outer build: the name and placement are in place before anything wakes.
  core::World& world = core::World::current();
  world.beginBuild();
  // The first node is the prefab's root, so the first object returned is the one to rename and
  // place.
  core::GameObject* root = prefab.blueprint().build(parent).front();
  root->setName(root->name() + "(Clone)");
  if (placement) root->transform().setPositionAndRotation(placement->position, placement->rotation);
  world.endBuild();
  return root;
}

}  // namespace

Prefab::Prefab(std::shared_ptr<const Blueprint> blueprint) : blueprint_(std::move(blueprint)) {}

const std::string& Prefab::rootName() const {
  // The function returns a reference, so the empty name must outlive the call.
  static const std::string none;
  return blueprint_->nodes().empty() ? none : blueprint_->nodes().front().name;
}

core::GameObject* instantiate(const Prefab& prefab, core::Transform* parent) {
  return build(prefab, parent, std::nullopt);
}

// The placement is applied after parenting and in world space, so the parent's own position does
// not shift it.
core::GameObject* instantiate(const Prefab& prefab, const core::Vector3& position, const core::Quaternion& rotation,
                              core::Transform* parent) {
  return build(prefab, parent, Placement{position, rotation});
}

}  // namespace engine::scene
