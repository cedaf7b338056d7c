#include "engine/render/render_types.h"

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/files.h"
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
#include "engine/render/storey_occluder.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"

namespace engine::render {
namespace {

std::shared_ptr<core::Asset> loadTexture(const std::filesystem::path& file, const std::string& path) {
  std::string error;
  auto texture = Texture::readFile(file, &error);
  if (!texture) core::Log::warning("Texture '" + path + "' cannot be read: " + error);
  return texture;
}

// The text of a content file, or empty (with a warning) when it cannot be read.
std::optional<std::string> readText(const std::filesystem::path& file, const std::string& path) {
  auto bytes = platform::readFileBytes(file);
  if (!bytes) {
    core::Log::warning("'" + path + "' cannot be read: " + bytes.error());
    return std::nullopt;
  }
  return std::string(bytes->begin(), bytes->end());
}

std::shared_ptr<core::Asset> loadMaterial(const std::filesystem::path& file, const std::string& path) {
  auto text = readText(file, path);
  return text ? ContentReader::readMaterial(*text, "Material '" + path + "'") : nullptr;
}

std::shared_ptr<core::Asset> loadClip(const std::filesystem::path& file, const std::string& path) {
  auto text = readText(file, path);
  if (!text) return nullptr;
  std::string stem = std::filesystem::path(path).filename().string();
  return ContentReader::readAnimationClip(*text, "AnimationClip '" + path + "'", stem);
}

}  // namespace

void registerRenderTypes() {
  MeshFilter::registerType();
  MeshRenderer::registerType();
  Camera::registerType();
  Light::registerType();
  ParticleSystem::registerType();
  Animation::registerType();
  StoreyOccluder::registerType();
  scene::Resources::registerLoader(Texture::kAssetKind, {".png", ".jpg", ".jpeg"}, loadTexture);
  scene::Resources::registerLoader(Material::kAssetKind, {".json"}, loadMaterial);
  scene::Resources::registerLoader(AnimationClip::kAssetKind, {".anim.json"}, loadClip);
  MeshFile::registerLoader();
}

}  // namespace engine::render
