#pragma once
// Small components that adapt a scene once when it loads, by the quality setting (0 to 3): pick
// a material and drop objects (`ApplyQualityController`), drop an object below a minimum level
// (`DeleteAtQuality`), and scroll the texture of a river (`RiverController`).
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine::render {
class Material;
class MeshRenderer;
}  // namespace engine::render

namespace game::world {

class ApplyQualityController : public engine::core::Component {
 public:
  enum class DeleteAtQuality { Never = 0, Fast = 1, Normal = 2, High = 3 };

  std::shared_ptr<engine::render::Material> QualityLow;
  std::shared_ptr<engine::render::Material> QualityNormal;
  std::shared_ptr<engine::render::Material> QualityHigh;
  std::shared_ptr<engine::render::Material> QualityBest;
  std::vector<engine::core::Ref<engine::render::MeshRenderer>> ApplyMaterialTo;
  DeleteAtQuality deleteMeshesAt = DeleteAtQuality::Never;
  std::vector<engine::core::Ref<engine::core::GameObject>> Meshes;

  void start() override;

  static void registerType();
};

class DeleteAtQuality : public engine::core::Component {
 public:
  enum class QualityLevelCollection { Default = 0, High = 1, Best = 2 };

  QualityLevelCollection MinQualityLevel = QualityLevelCollection::Default;

  // The lowest quality that keeps the object.
  static int minimumQuality(QualityLevelCollection level);

  void awake() override;

  static void registerType();
};

class RiverController : public engine::core::Component {
 public:
  float flowingSpeed = -0.4f;  // texture widths a second
  std::shared_ptr<engine::render::Material> myMat;

  void start() override;
  void update() override;

  static void registerType();
};

}  // namespace game::world
