#include "engine/render/render_types.h"

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/text_file.h"
#include "engine/render/animation.h"
#include "engine/render/animation_clip.h"
#include "engine/render/camera.h"
#include "engine/render/content_reader.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_file.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/scene/record_reader.h"
#include "engine/scene/resources.h"

namespace engine::render {
namespace {

std::shared_ptr<core::Asset> loadTexture(const std::filesystem::path& file, const std::string& path) {
  auto texture = Texture::readFile(file);
  if (!texture) {
    core::Log::warning("Texture '" + path + "' cannot be read: " + texture.error());
    return nullptr;
  }
  return texture.value();
}

// The text of a content file, or empty (with an error) when it cannot be read.
std::optional<std::string> readText(const std::filesystem::path& file, const std::string& label) {
  core::Result<std::string> text = core::readTextFile(file, scene::RecordReader::kMaxFileBytes);
  if (!text) {
    core::Log::error(label + ": " + text.error());
    return std::nullopt;
  }
  return std::move(text).value();
}

template <class T>
std::shared_ptr<core::Asset> orLogged(core::Result<std::shared_ptr<T>> read) {
  if (!read) {
    core::Log::error(read.error());
    return nullptr;
  }
  return read.value();
}

std::shared_ptr<core::Asset> loadMaterial(const std::filesystem::path& file, const std::string& path) {
  const std::string label = path + ".json";
  auto text = readText(file, label);
  return text ? orLogged(ContentReader::readMaterial(*text, label)) : nullptr;
}

std::shared_ptr<core::Asset> loadClip(const std::filesystem::path& file, const std::string& path) {
  const std::string label = path + ".anim.json";
  auto text = readText(file, label);
  if (!text) return nullptr;
  std::string stem = std::filesystem::path(path).filename().string();
  return orLogged(ContentReader::readAnimationClip(*text, label, stem));
}

}  // namespace

void registerRenderTypes() {
  ContentReader::registerTypes();
  MeshFilter::registerType();
  MeshRenderer::registerType();
  Camera::registerType();
  Light::registerType();
  ParticleSystem::registerType();
  Animation::registerType();
  scene::Resources::registerLoader(Texture::kAssetKind, {".png", ".jpg", ".jpeg"}, loadTexture);
  scene::Resources::registerLoader(Material::kAssetKind, {".json"}, loadMaterial);
  scene::Resources::registerLoader(AnimationClip::kAssetKind, {".anim.json"}, loadClip);
  MeshFile::registerLoader();
}

}  // namespace engine::render
