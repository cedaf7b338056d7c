#pragma once
// Baked lightmaps that a scene carries as plain textures: the serializer installs them as the
// scene's lightmap table and gives every lit object (`LegacyLightmapElement`) its slot, scale and
// offset; a segment gives a group of objects one slot.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"

namespace engine::render {
class MeshRenderer;
class Texture;
}  // namespace engine::render

namespace game::world {

class LegacyLightmapElement : public engine::core::Component {
 public:
  engine::core::Ref<engine::render::MeshRenderer> Reference;
  int Index = 0;
  float Scale = 1.0f;
  engine::core::Vector2 Tiling{1.0f, 1.0f};
  engine::core::Vector2 Offset;

  static void registerType();
};

class LegacyLightmapSerializer : public engine::core::Component {
 public:
  bool Preview = false;
  std::vector<std::shared_ptr<engine::render::Texture>> Lightmaps;
  std::vector<engine::core::Ref<LegacyLightmapElement>> BakedObjects;

  void start() override;

  static void registerType();
};

// A data holder of lightmap textures, without behaviour.
class LegacyLightmapData : public engine::core::Component {
 public:
  std::vector<std::shared_ptr<engine::render::Texture>> Lightmaps;

  static void registerType();
};

class SegmentController : public engine::core::Component {
 public:
  int LightMapIndex = 0;
  std::vector<engine::core::Ref<engine::core::GameObject>> LightMapUser;

  void start() override;

  static void registerType();
};

}  // namespace game::world
