#include "engine/input/input_map.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine::input {
namespace {

using nlohmann::json;

// Thrown while reading one binding; turned into the error text of parse().
struct MapError {
  std::string text;
};

template <class T>
std::vector<T> names(const json& entry, const char* field, std::optional<T> (*lookup)(std::string_view)) {
  std::vector<T> out;
  auto it = entry.find(field);
  if (it == entry.end()) return out;
  if (!it->is_array()) throw MapError{std::string("'") + field + "' must be a list of names"};
  for (const json& n : *it) {
    if (!n.is_string()) throw MapError{std::string("'") + field + "' must be a list of names"};
    auto value = lookup(n.get<std::string>());
    if (!value) throw MapError{std::string("unknown name '") + n.get<std::string>() + "' in '" + field + "'"};
    out.push_back(*value);
  }
  return out;
}

float number(const json& entry, const char* field, float fallback) {
  auto it = entry.find(field);
  if (it == entry.end()) return fallback;
  if (!it->is_number()) throw MapError{std::string("'") + field + "' must be a number"};
  return it->get<float>();
}

bool flag(const json& entry, const char* field) {
  auto it = entry.find(field);
  if (it == entry.end()) return false;
  if (!it->is_boolean()) throw MapError{std::string("'") + field + "' must be true or false"};
  return it->get<bool>();
}

void checkFields(const json& entry) {
  static const char* const kKnown[] = {"name", "positive", "negative", "positiveButtons", "negativeButtons",
                                       "gamepadAxis", "mouse", "gravity", "sensitivity", "dead", "snap", "invert"};
  for (const auto& [key, value] : entry.items()) {
    bool known = false;
    for (const char* k : kKnown) known = known || key == k;
    if (!known) throw MapError{"unknown field '" + key + "'"};
  }
}

void readSources(const json& entry, AxisBinding& b) {
  b.positiveKeys = names<KeyCode>(entry, "positive", keyCodeFromName);
  b.negativeKeys = names<KeyCode>(entry, "negative", keyCodeFromName);
  b.positiveButtons = names<GamepadButton>(entry, "positiveButtons", gamepadButtonFromName);
  b.negativeButtons = names<GamepadButton>(entry, "negativeButtons", gamepadButtonFromName);
  if (auto it = entry.find("gamepadAxis"); it != entry.end()) {
    b.gamepadAxis = it->is_string() ? gamepadAxisFromName(it->get<std::string>()) : std::nullopt;
    if (!b.gamepadAxis) throw MapError{"unknown gamepad axis " + it->dump()};
  }
  if (auto it = entry.find("mouse"); it != entry.end()) {
    if (*it == "X") b.mouse = MouseAxis::X;
    else if (*it == "Y") b.mouse = MouseAxis::Y;
    else throw MapError{"'mouse' must be \"X\" or \"Y\""};
  }
  int kinds = (b.usesKeys() ? 1 : 0) + (b.gamepadAxis ? 1 : 0) + (b.mouse != MouseAxis::None ? 1 : 0);
  if (kinds != 1) throw MapError{"a binding takes keys and buttons, or one gamepad axis, or one mouse axis"};
}

AxisBinding readBinding(const json& entry) {
  if (!entry.is_object()) throw MapError{"a binding must be an object"};
  checkFields(entry);
  AxisBinding b;
  auto name = entry.find("name");
  if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
    throw MapError{"'name' must be a non-empty text"};
  }
  b.name = name->get<std::string>();
  readSources(entry, b);
  // Analog sources pass through at scale 1 (the mouse at a tenth: pixels are small steps).
  float defaultSensitivity = b.usesKeys() ? 3.0f : (b.mouse != MouseAxis::None ? 0.1f : 1.0f);
  b.sensitivity = number(entry, "sensitivity", defaultSensitivity);
  b.gravity = number(entry, "gravity", 3.0f);
  b.dead = number(entry, "dead", 0.001f);
  b.snap = flag(entry, "snap");
  b.invert = flag(entry, "invert");
  return b;
}

}  // namespace

std::optional<InputMap> InputMap::parse(std::string_view text, std::string& error) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  auto axes = doc.is_object() ? doc.find("axes") : doc.end();
  if (axes == doc.end() || !axes->is_array()) {
    error = "expected an object with a list \"axes\"";
    return std::nullopt;
  }
  InputMap map;
  for (size_t i = 0; i < axes->size(); ++i) {
    try {
      map.add(readBinding((*axes)[i]));
    } catch (const MapError& e) {
      std::string name = (*axes)[i].is_object() ? (*axes)[i].value("name", std::string()) : std::string();
      error = "binding " + std::to_string(i) + (name.empty() ? "" : " ('" + name + "')") + ": " + e.text;
      return std::nullopt;
    }
  }
  return map;
}

std::optional<InputMap> InputMap::load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto map = parse(text.str(), error);
  if (!map) error = file.string() + ": " + error;
  return map;
}

void InputMap::add(AxisBinding binding) {
  byName_[binding.name].push_back(bindings_.size());
  bindings_.push_back(std::move(binding));
}

const std::vector<size_t>* InputMap::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

}  // namespace engine::input
