/*
 * Stores a material's properties as short lists of named slots, one list each for textures,
 * colours and floats, searched from the front. The property setters create a missing slot and
 * raise version_, while the getters fall back to a default and never add one. The shader kind also
 * decides the default queue and sidedness.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "engine/render/texture.h"

namespace engine::render {
namespace {

constexpr std::array<std::string_view, 4> kBuiltIn{"_MainTex", "_Color", "_TintColor", "_Intensity"};

// Ids start at 1, and the atomic counter keeps them distinct even when materials are made on
// several threads.
uint64_t nextId() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

// The result points into the vector, so it goes stale once a slot is appended.
template <class Slot>
auto* findSlot(std::vector<Slot>& slots, std::string_view name) {
  auto it = std::find_if(slots.begin(), slots.end(), [&](const Slot& s) { return s.name == name; });
  return it == slots.end() ? nullptr : &*it;
}

template <class Slot>
const Slot* findSlot(const std::vector<Slot>& slots, std::string_view name) {
  auto it = std::find_if(slots.begin(), slots.end(), [&](const Slot& s) { return s.name == name; });
  return it == slots.end() ? nullptr : &*it;
}

}  // namespace

Material::Material(ShaderKind shader) : shader_(shader), id_(nextId()) {
  renderQueue_ = transparent() ? kTransparentQueue : kGeometryQueue;
  doubleSided_ = transparent();
  // getFloat answers 0 for a name never set, which would turn the drawn colour black, so the
  // intensity gets its slot here.
  floats_.push_back({"_Intensity", 1.0f});
}

std::shared_ptr<Material> Material::clone() const {
  auto copy = std::make_shared<Material>(*this);
  // The copy constructor took over the id as well; a new one keeps the two apart when draws are
  // sorted. Textures stay shared, as only their pointers were copied.
  copy->id_ = nextId();
  copy->version_ = 1;
  copy->setName(name() + " (Instance)");
  return copy;
}

void Material::setShader(ShaderKind shader) {
  bool wasTransparent = transparent();
  shader_ = shader;
  // Only a flip of transparency resets these: a queue of 3100 survives Transparent to AdditiveGlow
  // but becomes 2000 on a change to LitTextured.
  if (wasTransparent != transparent()) {
    renderQueue_ = transparent() ? kTransparentQueue : kGeometryQueue;
    doubleSided_ = transparent();
  }
  ++version_;
}

// The built-in names count as present even when they were never set.
bool Material::hasProperty(std::string_view name) const {
  return std::find(kBuiltIn.begin(), kBuiltIn.end(), name) != kBuiltIn.end() || findTexture(name) ||
         findSlot(colors_, name) || findSlot(floats_, name);
}

Material::TextureSlot& Material::textureSlot(std::string_view name) {
  if (TextureSlot* s = findSlot(textures_, name)) return *s;
  // Setting just an offset or scale also lands here and leaves a slot with a null texture.
  textures_.push_back(TextureSlot{std::string(name), nullptr});
  return textures_.back();
}

const Material::TextureSlot* Material::findTexture(std::string_view name) const { return findSlot(textures_, name); }

void Material::setTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  textureSlot(name).texture = std::move(texture);
  ++version_;
}

std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
  const TextureSlot* s = findTexture(name);
  return s ? s->texture : nullptr;
}

void Material::setTextureOffset(std::string_view name, core::Vector2 offset) {
  textureSlot(name).offset = offset;
  ++version_;
}

core::Vector2 Material::getTextureOffset(std::string_view name) const {
  const TextureSlot* s = findTexture(name);
  return s ? s->offset : core::Vector2{0.0f, 0.0f};
}

void Material::setTextureScale(std::string_view name, core::Vector2 scale) {
  textureSlot(name).scale = scale;
  ++version_;
}

core::Vector2 Material::getTextureScale(std::string_view name) const {
  const TextureSlot* s = findTexture(name);
  return s ? s->scale : core::Vector2{1.0f, 1.0f};
}

void Material::setColor(std::string_view name, const core::Color& color) {
  if (ColorSlot* s = findSlot(colors_, name)) {
    s->value = color;
  } else {
    colors_.push_back({std::string(name), color});
  }
  ++version_;
}

core::Color Material::getColor(std::string_view name) const {
  const ColorSlot* s = findSlot(colors_, name);
  return s ? s->value : core::Color::white();
}

void Material::setFloat(std::string_view name, float value) {
  if (FloatSlot* s = findSlot(floats_, name)) {
    s->value = value;
  } else {
    floats_.push_back({std::string(name), value});
  }
  ++version_;
}

float Material::getFloat(std::string_view name) const {
  const FloatSlot* s = findSlot(floats_, name);
  return s ? s->value : 0.0f;
}

}  // namespace engine::render
