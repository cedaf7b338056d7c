#pragma once
// Base of resources loaded by path (textures, materials, meshes, fonts, clips, prefabs).
// Assets are shared by std::shared_ptr; each asset type names its kind in kAssetKind.
#include <string>

namespace engine::core {

class Asset {
 public:
  virtual ~Asset() = default;
  // The resource path it was loaded from ("UI/Global/fallback"), or a name given in code.
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

 private:
  std::string name_;
};

}  // namespace engine::core
