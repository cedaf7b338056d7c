#pragma once
// The named axes and buttons of the game ("Throttle", "Horizontal", "ShiftUp", ...) and what feeds
// them: keys, gamepad buttons and axes, mouse movement. Read from the input map in content
// (Input/axes.json); several bindings may share a name, and the strongest of them counts.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/input/input_event.h"
#include "engine/input/key_code.h"

namespace engine::input {

enum class MouseAxis { None, X, Y };

struct AxisBinding {
  std::string name;
  std::vector<KeyCode> positiveKeys;
  std::vector<KeyCode> negativeKeys;
  std::vector<GamepadButton> positiveButtons;
  std::vector<GamepadButton> negativeButtons;
  std::optional<GamepadAxis> gamepadAxis;
  MouseAxis mouse = MouseAxis::None;
  // Keys and buttons: units per second towards the pressed direction (sensitivity) and back to
  // rest (gravity). Gamepad axes and mouse movement are multiplied by the sensitivity.
  float gravity = 3.0f;
  float sensitivity = 3.0f;
  // Gamepad axis values nearer to 0 than this count as 0.
  float dead = 0.001f;
  // Pressing the opposite direction jumps to 0 first instead of ramping through it.
  bool snap = false;
  bool invert = false;

  bool usesKeys() const {
    return !positiveKeys.empty() || !negativeKeys.empty() || !positiveButtons.empty() ||
           !negativeButtons.empty();
  }
};

class InputMap {
 public:
  // The JSON form: {"axes": [{"name": "Throttle", "positive": ["UpArrow", "W"], ...}, ...]}.
  // A field that cannot be read is logged with the binding and keeps its default; a binding
  // without a name or without exactly one kind of source is logged and left out. Fails when
  // the text is no JSON object or leaves no binding. `label` names the file in messages.
  static core::Result<InputMap> parse(std::string_view json, const std::string& label);
  static core::Result<InputMap> load(const std::filesystem::path& file, const std::string& label);

  void add(AxisBinding binding);
  const std::vector<AxisBinding>& bindings() const { return bindings_; }
  // Indices into bindings() of every binding with this name; null for an unknown name.
  const std::vector<size_t>* find(std::string_view name) const;

 private:
  std::vector<AxisBinding> bindings_;
  std::map<std::string, std::vector<size_t>, std::less<>> byName_;
};

}  // namespace engine::input
