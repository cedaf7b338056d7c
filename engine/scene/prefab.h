#pragma once
// A stored object tree loaded by resource path ("Prefabs/Cars/Common", kind "Prefab"): read and
// checked once, instantiated any number of times (engine/scene/instantiate.h).
#include <memory>
#include <string>

#include "engine/core/asset.h"

namespace engine::scene {

class Blueprint;

class Prefab final : public core::Asset {
 public:
  static constexpr const char* kAssetKind = "Prefab";

  // The blueprint holds exactly one root, its first node.
  explicit Prefab(std::shared_ptr<const Blueprint> blueprint);

  const Blueprint& blueprint() const { return *blueprint_; }
  const std::string& rootName() const;

 private:
  std::shared_ptr<const Blueprint> blueprint_;
};

}  // namespace engine::scene
