#include "engine/render/content_reader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/log.h"
#include "engine/render/animation_clip.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"

namespace engine::render {
namespace {

using nlohmann::json;

// Fields of the wrong type count as missing (nlohmann's value() would throw).
std::string stringOr(const json& o, const char* key, const std::string& fallback) {
  return o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : fallback;
}
bool boolOr(const json& o, const char* key, bool fallback) {
  return o.contains(key) && o[key].is_boolean() ? o[key].get<bool>() : fallback;
}
const json& arrayOr(const json& o, const char* key) {
  static const json empty = json::array();
  return o.contains(key) && o[key].is_array() ? o[key] : empty;
}

void warn(const std::string& origin, const std::string& text) { core::Log::warning(origin + ": " + text); }

std::optional<json> parseObject(std::string_view text, const std::string& origin) {
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    warn(origin, "not a JSON object");
    return std::nullopt;
  }
  return doc;
}

// Up to four numbers from an array (or one number); the rest keep `fill`.
std::optional<std::array<float, 4>> numbers(const json& v, float fill, size_t* count = nullptr) {
  std::array<float, 4> out{fill, fill, fill, fill};
  if (v.is_number()) {
    out[0] = v.get<float>();
    if (count) *count = 1;
    return out;
  }
  if (!v.is_array() || v.empty() || v.size() > 4) return std::nullopt;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return std::nullopt;
    out[i] = v[i].get<float>();
  }
  if (count) *count = v.size();
  return out;
}

std::optional<ShaderKind> shaderNamed(const std::string& name) {
  if (name == "LitTextured") return ShaderKind::LitTextured;
  if (name == "UnlitTextured") return ShaderKind::UnlitTextured;
  if (name == "Transparent") return ShaderKind::Transparent;
  if (name == "AdditiveGlow") return ShaderKind::AdditiveGlow;
  return std::nullopt;
}

void readTexture(Material& m, const std::string& name, const json& v, const std::string& origin) {
  const json* path = v.is_string() ? &v : (v.is_object() && v.contains("texture") ? &v["texture"] : nullptr);
  if (path && path->is_string()) {
    auto tex = scene::Resources::load<Texture>(path->get<std::string>());
    if (!tex) warn(origin, "texture '" + path->get<std::string>() + "' for " + name + " not found");
    m.setTexture(name, tex);
  }
  if (!v.is_object()) return;
  if (auto o = v.contains("offset") ? numbers(v["offset"], 0.0f) : std::nullopt) m.setTextureOffset(name, {(*o)[0], (*o)[1]});
  if (auto s = v.contains("scale") ? numbers(v["scale"], 1.0f) : std::nullopt) m.setTextureScale(name, {(*s)[0], (*s)[1]});
}

void readProperties(Material& m, const json& doc, const std::string& origin) {
  if (doc.contains("textures") && doc["textures"].is_object()) {
    for (const auto& [name, v] : doc["textures"].items()) readTexture(m, name, v, origin);
  }
  if (doc.contains("colors") && doc["colors"].is_object()) {
    for (const auto& [name, v] : doc["colors"].items()) {
      auto c = numbers(v, 1.0f);
      if (!c) {
        warn(origin, "colour " + name + " is not 3 or 4 numbers");
        continue;
      }
      m.setColor(name, core::Color{(*c)[0], (*c)[1], (*c)[2], (*c)[3]});
    }
  }
  if (doc.contains("floats") && doc["floats"].is_object()) {
    for (const auto& [name, v] : doc["floats"].items()) {
      if (v.is_number()) {
        m.setFloat(name, v.get<float>());
      } else {
        warn(origin, "float " + name + " is not a number");
      }
    }
  }
}

std::optional<WrapMode> wrapNamed(const std::string& name) {
  static const std::array<std::pair<const char*, WrapMode>, 6> names{{{"Default", WrapMode::Default},
                                                                      {"Once", WrapMode::Once},
                                                                      {"Clamp", WrapMode::Once},
                                                                      {"Loop", WrapMode::Loop},
                                                                      {"PingPong", WrapMode::PingPong},
                                                                      {"ClampForever", WrapMode::ClampForever}}};
  for (const auto& [n, mode] : names) {
    if (name == n) return mode;
  }
  return std::nullopt;
}

std::optional<AnimationKey> readKey(const json& k, size_t& count) {
  AnimationKey key;
  if (k.is_array() && k.size() >= 2 && k[0].is_number()) {
    key.time = k[0].get<float>();
    auto v = numbers(json(std::vector<json>(k.begin() + 1, k.end())), 0.0f, &count);
    if (!v) return std::nullopt;
    key.value = *v;
    return key;
  }
  if (k.is_object() && k.contains("time") && k["time"].is_number() && k.contains("value")) {
    key.time = k["time"].get<float>();
    auto v = numbers(k["value"], 0.0f, &count);
    if (!v) return std::nullopt;
    key.value = *v;
    return key;
  }
  return std::nullopt;
}

bool readTrack(AnimationClip& clip, const json& t, const std::string& origin) {
  if (!t.is_object() || !t.contains("property") || !t["property"].is_string()) {
    warn(origin, "a track without a property");
    return false;
  }
  AnimationTrack track;
  track.path = stringOr(t, "path", "");
  track.component = stringOr(t, "component", "");
  track.property = t["property"].get<std::string>();
  track.step = boolOr(t, "step", track.property == "enabled" || track.property == "active");
  size_t width = 1;
  for (const json& k : arrayOr(t, "keys")) {
    size_t count = 0;
    auto key = readKey(k, count);
    if (!key) {
      warn(origin, "a bad key in the track of " + track.property);
      continue;
    }
    width = std::max(width, count);
    track.keys.push_back(*key);
  }
  track.valueCount = static_cast<int>(width);
  clip.addTrack(std::move(track));
  return true;
}

}  // namespace

std::shared_ptr<Material> ContentReader::readMaterial(std::string_view text, const std::string& origin) {
  auto doc = parseObject(text, origin);
  if (!doc) return nullptr;
  ShaderKind kind = ShaderKind::LitTextured;
  if (doc->contains("shader")) {
    const json& s = (*doc)["shader"];
    auto named = s.is_string() ? shaderNamed(s.get<std::string>()) : std::nullopt;
    if (named) {
      kind = *named;
    } else {
      warn(origin, "unknown shader " + s.dump() + ", LitTextured is used");
    }
  }
  auto m = std::make_shared<Material>(kind);
  if (doc->contains("renderQueue") && (*doc)["renderQueue"].is_number_integer())
    m->setRenderQueue((*doc)["renderQueue"].get<int>());
  if (doc->contains("doubleSided") && (*doc)["doubleSided"].is_boolean())
    m->setDoubleSided((*doc)["doubleSided"].get<bool>());
  readProperties(*m, *doc, origin);
  return m;
}

std::shared_ptr<AnimationClip> ContentReader::readAnimationClip(std::string_view text, const std::string& origin,
                                                                const std::string& fallbackName) {
  auto doc = parseObject(text, origin);
  if (!doc) return nullptr;
  auto clip = std::make_shared<AnimationClip>(stringOr(*doc, "name", fallbackName));
  if (doc->contains("length") && (*doc)["length"].is_number()) clip->setLength((*doc)["length"].get<float>());
  if (doc->contains("wrapMode")) {
    const json& w = (*doc)["wrapMode"];
    auto mode = w.is_string() ? wrapNamed(w.get<std::string>()) : std::nullopt;
    if (mode) {
      clip->wrapMode = *mode;
    } else {
      warn(origin, "unknown wrap mode " + w.dump());
    }
  }
  for (const json& t : arrayOr(*doc, "tracks")) readTrack(*clip, t, origin);
  return clip;
}

}  // namespace engine::render
