#pragma once
// How a surface is drawn: a shader kind and its properties by name. Every kind knows the
// main texture "_MainTex" (with offset and scale), the colours "_Color" and "_TintColor" and the
// float "_Intensity"; the drawn colour is
//   texture * _Color * (_TintColor.rgb, 1) * (_Intensity, _Intensity, _Intensity, 1)
// times the lighting of the lit kind. The tint's alpha is not used, so a tint written with
// alpha 0 still shows. Other names may be set and read back freely.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/vector2.h"

namespace engine::render {

class Texture;

// LitTextured: diffuse under the sun and the ambient light, or under the renderer's lightmap.
// UnlitTextured: the texture as it is. Transparent: alpha blended, drawn after the opaque
// objects from back to front. AdditiveGlow: added onto what lies behind (sprites, flares).
enum class ShaderKind { LitTextured, UnlitTextured, Transparent, AdditiveGlow };

class Material : public core::Asset {
 public:
  static constexpr const char* kAssetKind = "Material";
  static constexpr int kGeometryQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

  explicit Material(ShaderKind shader = ShaderKind::LitTextured);
  // A copy with the same shader and properties, named "<name> (Instance)".
  std::shared_ptr<Material> clone() const;

  ShaderKind shader() const { return shader_; }
  void setShader(ShaderKind shader);
  bool transparent() const { return shader_ == ShaderKind::Transparent || shader_ == ShaderKind::AdditiveGlow; }
  // Drawing order among transparent materials; by default 2000 for opaque kinds, 3000 otherwise.
  int renderQueue() const { return renderQueue_; }
  void setRenderQueue(int queue) { renderQueue_ = queue; }
  // Both faces drawn; by default only for the transparent kinds.
  bool doubleSided() const { return doubleSided_; }
  void setDoubleSided(bool twoSided) { doubleSided_ = twoSided; }

  bool hasProperty(std::string_view name) const;

  void setTexture(std::string_view name, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> getTexture(std::string_view name) const;
  void setTextureOffset(std::string_view name, core::Vector2 offset);
  core::Vector2 getTextureOffset(std::string_view name) const;
  void setTextureScale(std::string_view name, core::Vector2 scale);
  core::Vector2 getTextureScale(std::string_view name) const;

  void setColor(std::string_view name, const core::Color& color);
  // White when the property was never set.
  core::Color getColor(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  // 0 when never set ("_Intensity" starts at 1).
  float getFloat(std::string_view name) const;

  // "_MainTex" and "_Color".
  std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
  void setMainTexture(std::shared_ptr<Texture> texture) { setTexture("_MainTex", std::move(texture)); }
  core::Vector2 mainTextureOffset() const { return getTextureOffset("_MainTex"); }
  void setMainTextureOffset(core::Vector2 offset) { setTextureOffset("_MainTex", offset); }
  core::Vector2 mainTextureScale() const { return getTextureScale("_MainTex"); }
  void setMainTextureScale(core::Vector2 scale) { setTextureScale("_MainTex", scale); }
  core::Color color() const { return getColor("_Color"); }
  void setColor(const core::Color& color) { setColor("_Color", color); }

  // Grows with every change, so that draw batches know when to refresh.
  uint64_t version() const { return version_; }
  // A number unique among the materials of the run, for sorting draws.
  uint64_t id() const { return id_; }

 private:
  struct TextureSlot {
    std::string name;
    std::shared_ptr<Texture> texture;
    core::Vector2 offset{0.0f, 0.0f};
    core::Vector2 scale{1.0f, 1.0f};
  };
  struct ColorSlot {
    std::string name;
    core::Color value;
  };
  struct FloatSlot {
    std::string name;
    float value = 0.0f;
  };

  TextureSlot& textureSlot(std::string_view name);
  const TextureSlot* findTexture(std::string_view name) const;

  ShaderKind shader_;
  int renderQueue_;
  bool doubleSided_;
  std::vector<TextureSlot> textures_;
  std::vector<ColorSlot> colors_;
  std::vector<FloatSlot> floats_;
  uint64_t version_ = 1;
  uint64_t id_;
};

}  // namespace engine::render
