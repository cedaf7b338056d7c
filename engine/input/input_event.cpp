/*
 * Maps gamepad axes and buttons to their text names and back through two constant tables indexed
 * by enumerator value. Both directions read the same table, so a name given out is accepted again;
 * the match is exact, case included.
 */
#include "engine/input/input_event.h"

#include <array>

namespace engine::input {
namespace {

constexpr std::array<std::string_view, static_cast<size_t>(GamepadAxis::Count)> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight"};
constexpr std::array<std::string_view, static_cast<size_t>(GamepadButton::Count)> kButtonNames = {
    "South", "East", "West", "North", "Back", "Start", "LeftShoulder", "RightShoulder",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
// A table with too few names would still compile, its tail filled with empty views. Checking the
// last entry catches that.
static_assert(kAxisNames.back() == "TriggerRight" && kButtonNames.back() == "DpadRight");

template <class E, size_t N>
std::optional<E> fromName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

}  // namespace

std::string_view gamepadAxisName(GamepadAxis axis) {
  auto i = static_cast<size_t>(axis);
  // Count or a value cast from outside the enum, negatives included, gives an empty name.
  return i < kAxisNames.size() ? kAxisNames[i] : std::string_view();
}

std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name) {
  return fromName<GamepadAxis>(kAxisNames, name);
}

std::string_view gamepadButtonName(GamepadButton button) {
  auto i = static_cast<size_t>(button);
  return i < kButtonNames.size() ? kButtonNames[i] : std::string_view();
}

std::optional<GamepadButton> gamepadButtonFromName(std::string_view name) {
  return fromName<GamepadButton>(kButtonNames, name);
}

}  // namespace engine::input
