/*
 * Registers component types and resource loaders, and holds the loaders for textures, materials
 * and clips. The two JSON loaders read the text under a size limit and hand it to ContentReader
 * with a label; asAsset() then turns the typed result into the form Resources takes. A failed read
 * comes back as a failed LoadResult with a message.
 */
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
#include "engine/render/storey_occluder.h"
#include "engine/render/texture.h"
#include "engine/scene/record_reader.h"
#include "engine/scene/resources.h"

namespace engine::render {
namespace {

scene::Resources::LoadResult loadTexture(const std::filesystem::path& file, const std::string& path) {
  auto texture = Texture::openFile(file);
  // The message has only the resource path, as textures can come from several extensions.
  if (!texture) return scene::Resources::LoadResult::failure("Texture '" + path + "' cannot be read: " + texture.error());
  return texture.value();
}

// Works for a T whose shared pointer converts to one of core::Asset; a read error passes through
// unchanged.
template <class T>
scene::Resources::LoadResult asAsset(core::Result<std::shared_ptr<T>> read) {
  if (!read) return scene::Resources::LoadResult::failure(read.error());
  return std::shared_ptr<core::Asset>(std::move(read).value());
}

scene::Resources::LoadResult loadMaterial(const std::filesystem::path& file, const std::string& path) {
  // The extension is added for the label only; the file itself is opened through file.
  const std::string label = path + ".json";
  core::Result<std::string> text = core::readTextFile(file, scene::RecordReader::kMaxFileBytes);
  if (!text) return scene::Resources::LoadResult::failure(label + ": " + text.error());
  return asAsset(ContentReader::readMaterial(text.value(), label));
}

scene::Resources::LoadResult loadClip(const std::filesystem::path& file, const std::string& path) {
  const std::string label = path + ".anim.json";
  core::Result<std::string> text = core::readTextFile(file, scene::RecordReader::kMaxFileBytes);
  if (!text) return scene::Resources::LoadResult::failure(label + ": " + text.error());
  // The last part of the path is handed on with the text: "doors/open" gives "open", while the
  // label is "doors/open.anim.json".
  std::string stem = std::filesystem::path(path).filename().string();
  return asAsset(ContentReader::readAnimationClip(text.value(), label, stem));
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
  StoreyOccluder::registerType();
  scene::Resources::registerLoader(Texture::kAssetKind, {".png", ".jpg", ".jpeg"}, loadTexture);
  scene::Resources::registerLoader(Material::kAssetKind, {".json"}, loadMaterial);
  scene::Resources::registerLoader(AnimationClip::kAssetKind, {".anim.json"}, loadClip);
  MeshFile::registerLoader();
}

}  // namespace engine::render
