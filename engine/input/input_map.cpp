/*
 * Turns the JSON text of an input map into bindings that can be looked up by name. The record
 * reader fills plain file structs through registered types; each entry is then completed with its
 * default sensitivity, checked and added. A faulty entry is logged and skipped, so the whole parse
 * fails only when the text cannot be read or no binding remains.
 */
#include "engine/input/input_map.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/register_once.h"
#include "engine/core/text_file.h"
#include "engine/scene/record_reader.h"

namespace engine::input {
namespace {

// A binding as written: the sensitivity's default depends on the kind of source, so the file's
// own value is kept apart.
struct BindingFile : AxisBinding {
  // Empty when the file gives no sensitivity, which a plain float could not tell from a written
  // 3.0.
  std::optional<float> givenSensitivity;
};

struct MapFile {
  std::vector<BindingFile> axes;
};

template <class E>
void registerNames(const char* type, int count, std::string_view (*name)(E)) {
  // Walks the values 0 to count - 1, so the enumerators must run without gaps.
  std::vector<std::pair<std::string, int>> values;
  for (int i = 0; i < count; ++i) values.emplace_back(std::string(name(static_cast<E>(i))), i);
  core::registerEnum<E>(type, std::move(values));
}

void registerTypes() {
  registerNames<KeyCode>("KeyCode", static_cast<int>(KeyCode::Count), keyCodeName);
  registerNames<GamepadButton>("GamepadButton", static_cast<int>(GamepadButton::Count), gamepadButtonName);
  registerNames<GamepadAxis>("GamepadAxis", static_cast<int>(GamepadAxis::Count), gamepadAxisName);
  // None has no name here: a binding without a mouse axis leaves the field out.
  core::registerEnum<MouseAxis>("MouseAxis", {{"X", static_cast<int>(MouseAxis::X)}, {"Y", static_cast<int>(MouseAxis::Y)}});
  core::registerStruct<BindingFile>("InputMap/Binding")
      .field("name", &AxisBinding::name)
      .field("positive", &AxisBinding::positiveKeys)
      .field("negative", &AxisBinding::negativeKeys)
      .field("positiveButtons", &AxisBinding::positiveButtons)
      .field("negativeButtons", &AxisBinding::negativeButtons)
      .field("gamepadAxis", &AxisBinding::gamepadAxis)
      .field("mouse", &AxisBinding::mouse)
      .field("gravity", &AxisBinding::gravity)
      .field("sensitivity", &BindingFile::givenSensitivity)
      .field("dead", &AxisBinding::dead)
      .field("snap", &AxisBinding::snap)
      .field("invert", &AxisBinding::invert);
  core::registerStruct<MapFile>("InputMap").field("axes", &MapFile::axes);
}

// Names that could not be read stay as KeyCode::None in their lists; they bind nothing.
void dropUnreadKeys(std::vector<KeyCode>& keys) { std::erase(keys, KeyCode::None); }

// Why a binding cannot work, or empty.
std::string fault(const AxisBinding& b) {
  if (b.name.empty()) return "a binding needs a name";
  // Keys and gamepad buttons together are one kind. Keys plus a gamepad axis make 2 and no source
  // makes 0; both are refused.
  int kinds = (b.usesKeys() ? 1 : 0) + (b.gamepadAxis ? 1 : 0) + (b.mouse != MouseAxis::None ? 1 : 0);
  if (kinds != 1) return "a binding takes keys and buttons, or one gamepad axis, or one mouse axis";
  return {};
}

AxisBinding finish(BindingFile file) {
  // Must happen before usesKeys() is asked: a list holding only unread names becomes empty, and
  // fault() then sees no source in it.
  dropUnreadKeys(file.positiveKeys);
  dropUnreadKeys(file.negativeKeys);
  std::optional<float> given = file.givenSensitivity;
  AxisBinding b = static_cast<AxisBinding&&>(std::move(file));
  // Analog sources pass through at scale 1 (the mouse at a tenth: pixels are small steps).
  float defaultSensitivity = b.usesKeys() ? 3.0f : (b.mouse != MouseAxis::None ? 0.1f : 1.0f);
  // A written 0 is kept, since only a missing value takes the default. A mouse binding without one
  // gets 0.1, so 20 pixels count as 2.
  b.sensitivity = given.value_or(defaultSensitivity);
  return b;
}

}  // namespace

core::Result<InputMap> InputMap::parse(std::string_view text, const std::string& label) {
  // Has to come before the read, which relies on these types being registered.
  core::registerOnce<registerTypes>();
  core::Result<MapFile> read = scene::RecordReader::parse<MapFile>(text, label);
  if (!read) return core::Result<InputMap>::failure(read.error());
  InputMap map;
  // The index counts skipped entries too, so the message points at the entry's place in the file.
  for (size_t i = 0; i < read->axes.size(); ++i) {
    AxisBinding b = finish(std::move(read->axes[i]));
    if (std::string why = fault(b); !why.empty()) {
      core::Log::error(label + ": axes[" + std::to_string(i) + "]" + (b.name.empty() ? "" : " ('" + b.name + "')") +
                       ": " + why + "; it is left out");
      continue;
    }
    map.add(std::move(b));
  }
  if (map.bindings().empty()) return core::Result<InputMap>::failure(label + ": axes: expected a list of bindings");
  return map;
}

core::Result<InputMap> InputMap::load(const std::filesystem::path& file, const std::string& label) {
  core::Result<std::string> text = core::readTextFile(file, scene::RecordReader::kMaxFileBytes);
  if (!text) return core::Result<InputMap>::failure(label + ": " + text.error());
  return parse(text.value(), label);
}

void InputMap::add(AxisBinding binding) {
  // The size before the push is the new binding's index, and the name must be read before the
  // binding is moved away. Two bindings of one name added first and third give {0, 2}.
  byName_[binding.name].push_back(bindings_.size());
  bindings_.push_back(std::move(binding));
}

const std::vector<size_t>* InputMap::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

}  // namespace engine::input
