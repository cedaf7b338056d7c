#pragma once
// The paint of a parked car: a texture of its colour set at the resolution that suits the quality
// setting and the device's memory, on a shared material given to its body and wheel parts.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine::render {
class Material;
class Texture;
}  // namespace engine::render

namespace game::traffic {

class NpcStaticController : public engine::core::Component {
 public:
  enum class NpcColorCollection { SetA = 0, SetB = 1, SetC = 2 };

  struct Paint {
    std::string texture;
    std::string material;
  };

  NpcColorCollection selectColor = NpcColorCollection::SetA;
  std::vector<engine::core::Ref<engine::core::GameObject>> Chassies;
  std::vector<engine::core::Ref<engine::core::GameObject>> Wheels;

  static void registerType();
  // The texture and material for a colour set at a quality level, on a device with little memory
  // or not.
  static Paint choosePaint(NpcColorCollection color, int quality, bool lowMemory);

  void start() override;

 private:
  std::shared_ptr<engine::render::Texture> loadedTex_;
  std::shared_ptr<engine::render::Material> loadedMat_;
  std::shared_ptr<engine::render::Material> applyMat_;
};

}  // namespace game::traffic
