/*
 * Turns JSON text into materials and animation clips in two stages. The registry-driven parser
 * first fills plain file records, then those are converted into the runtime objects, with checks
 * on tracks and keys along the way. The record types have to be registered before a parse, so each
 * read sees to that first. A failed parse is returned as an error, while a bad track or key is
 * logged and skipped and the rest of the clip is kept.
 */
#include "engine/render/content_reader.h"

#include <map>
#include <optional>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/register_once.h"
#include "engine/render/animation_clip.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/record_reader.h"

namespace engine::render {
namespace {

// The files as written.
struct TextureSlot {
  std::shared_ptr<Texture> texture;
  // Empty when the file does not give it; makeMaterial then skips the setter and the material
  // keeps its own value.
  std::optional<core::Vector2> offset;
  std::optional<core::Vector2> scale;
};

struct MaterialFile {
  ShaderKind shader = ShaderKind::LitTextured;
  std::optional<int> renderQueue;
  std::optional<bool> doubleSided;
  std::map<std::string, TextureSlot> textures;
  std::map<std::string, core::Color> colors;
  std::map<std::string, float> floats;
};

struct KeyFile {
  float time = 0.0f;
  // Of free length, so that makeTrack can see and reject a wrong count before copying into the
  // key's fixed four floats.
  std::vector<float> value;
};

struct TrackFile {
  std::string path;
  std::string component;
  std::string property;
  // Empty lets makeTrack choose by property, which a plain false could not be told apart from.
  std::optional<bool> step;
  std::vector<KeyFile> keys;
};

struct ClipFile {
  std::string name;
  // When empty, the clip's length stays negative and AnimationClip::length uses the last key's
  // time instead.
  std::optional<float> length;
  WrapMode wrapMode = WrapMode::Default;
  std::vector<TrackFile> tracks;
};

void registerFileTypes() {
  registerWrapModeNames();
  core::registerEnum<ShaderKind>("ShaderKind", {{"LitTextured", static_cast<int>(ShaderKind::LitTextured)},
                                                {"UnlitTextured", static_cast<int>(ShaderKind::UnlitTextured)},
                                                {"Transparent", static_cast<int>(ShaderKind::Transparent)},
                                                {"AdditiveGlow", static_cast<int>(ShaderKind::AdditiveGlow)}});
  // The shorthand lets a bare string stand for the whole record, filling just the texture field.
  core::registerStruct<TextureSlot>("Material/Texture")
      .field("texture", &TextureSlot::texture)
      .field("offset", &TextureSlot::offset)
      .field("scale", &TextureSlot::scale)
      .shorthand("texture");
  core::registerStruct<MaterialFile>("Material")
      .field("shader", &MaterialFile::shader)
      .field("renderQueue", &MaterialFile::renderQueue)
      .field("doubleSided", &MaterialFile::doubleSided)
      .field("textures", &MaterialFile::textures)
      .field("colors", &MaterialFile::colors)
      .field("floats", &MaterialFile::floats);
  // For the array form the order of the fields matters: [0.5, 1, 1, 1] gives time 0.5 and value
  // {1, 1, 1}. Swapping the two field calls would change how existing files are read.
  core::registerStruct<KeyFile>("AnimationClip/Key")
      .field("time", &KeyFile::time)
      .field("value", &KeyFile::value)
      .positional();
  core::registerStruct<TrackFile>("AnimationClip/Track")
      .field("path", &TrackFile::path)
      .field("component", &TrackFile::component)
      .field("property", &TrackFile::property)
      .field("step", &TrackFile::step)
      .field("keys", &TrackFile::keys);
  core::registerStruct<ClipFile>("AnimationClip")
      .field("name", &ClipFile::name)
      .field("length", &ClipFile::length)
      .field("wrapMode", &ClipFile::wrapMode)
      .field("tracks", &ClipFile::tracks);
}

std::shared_ptr<Material> makeMaterial(const MaterialFile& f) {
  auto m = std::make_shared<Material>(f.shader);
  if (f.renderQueue) m->setRenderQueue(*f.renderQueue);
  if (f.doubleSided) m->setDoubleSided(*f.doubleSided);
  for (const auto& [name, slot] : f.textures) {
    m->setTexture(name, slot.texture);
    if (slot.offset) m->setTextureOffset(name, *slot.offset);
    if (slot.scale) m->setTextureScale(name, *slot.scale);
  }
  for (const auto& [name, color] : f.colors) m->setColor(name, color);
  for (const auto& [name, value] : f.floats) m->setFloat(name, value);
  return m;
}

// A track as the clip plays it; keys with no value or more than four are logged and left out.
AnimationTrack makeTrack(TrackFile& f, const std::string& where) {
  // Moves the strings out of f, so the caller must not use the record's path, component or
  // property afterwards.
  AnimationTrack track;
  track.path = std::move(f.path);
  track.component = std::move(f.component);
  track.property = std::move(f.property);
  // Reads track.property because f.property has just been moved from. On/off properties are held
  // unless the file says otherwise, since blending from 0 to 1 would pass through values that are
  // neither.
  track.step = f.step.value_or(track.property == "enabled" || track.property == "active");
  // Ends up as the widest key kept: keys of 3 and 4 values give a valueCount of 4, and a track
  // without usable keys has 1.
  size_t width = 1;
  for (size_t i = 0; i < f.keys.size(); ++i) {
    const KeyFile& k = f.keys[i];
    if (k.value.empty() || k.value.size() > 4) {
      // The index is the key's place in the file, counting skipped keys, so the message points at
      // the right entry.
      core::Log::error(where + ".keys[" + std::to_string(i) + "]: expected a time and 1 to 4 values; the key is left out");
      continue;
    }
    AnimationKey key;
    key.time = k.time;
    // The size check above keeps this within the four floats; a shorter key leaves the remaining
    // ones at 0.
    std::copy(k.value.begin(), k.value.end(), key.value.begin());
    width = std::max(width, k.value.size());
    track.keys.push_back(key);
  }
  track.valueCount = static_cast<int>(width);
  return track;
}

}  // namespace

// Names the same function as both reads do, so whichever call comes first does the registration
// for all.
void ContentReader::registerTypes() { core::registerOnce<registerFileTypes>(); }

core::Result<std::shared_ptr<Material>> ContentReader::readMaterial(std::string_view text, const std::string& label) {
  core::registerOnce<registerFileTypes>();
  core::Result<MaterialFile> read = scene::RecordReader::parse<MaterialFile>(text, label);
  if (!read) return core::Result<std::shared_ptr<Material>>::failure(read.error());
  return makeMaterial(read.value());
}

core::Result<std::shared_ptr<AnimationClip>> ContentReader::readAnimationClip(std::string_view text,
                                                                              const std::string& label,
                                                                              const std::string& fallbackName) {
  core::registerOnce<registerFileTypes>();
  core::Result<ClipFile> read = scene::RecordReader::parse<ClipFile>(text, label);
  if (!read) return core::Result<std::shared_ptr<AnimationClip>>::failure(read.error());
  // Taken as a mutable reference because makeTrack moves strings out of the records.
  ClipFile& f = read.value();
  auto clip = std::make_shared<AnimationClip>(f.name.empty() ? fallbackName : f.name);
  if (f.length) clip->setLength(*f.length);
  clip->wrapMode = f.wrapMode;
  for (size_t i = 0; i < f.tracks.size(); ++i) {
    // Built up front for both kinds of message; makeTrack extends it to the form "label:
    // tracks[2].keys[5]".
    std::string where = label + ": tracks[" + std::to_string(i) + "]";
    if (f.tracks[i].property.empty()) {
      core::Log::error(where + ": a track needs a property; it is left out");
      continue;
    }
    // addTrack sorts the keys, so a file may list them in any order. A track whose keys were all
    // rejected is still added; it evaluates to zeros and adds nothing to the clip's length.
    clip->addTrack(makeTrack(f.tracks[i], where));
  }
  return clip;
}

}  // namespace engine::render
