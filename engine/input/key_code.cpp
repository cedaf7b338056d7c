/*
 * Translates between keys and their text names through one table indexed by the enumerator's
 * value, so both directions agree as long as the table keeps the enum's order.
 */
#include "engine/input/key_code.h"

#include <array>

namespace engine::input {
namespace {

// In the order of the enumerators.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Escape", "Return", "Space", "Backspace", "Tab",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "PageUp", "PageDown", "Home", "End",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8",
    "Keypad9",
    "KeypadPeriod", "KeypadPlus", "KeypadMinus", "KeypadEnter",
    "Comma", "Period", "Minus", "Equals", "Slash", "Semicolon", "Quote", "LeftBracket", "RightBracket",
    "Backslash",
    "BackQuote", "Insert", "Delete",
};
// An array given too few names is padded with empty views, so testing the last entry catches a
// missing name; the order of the others has to be kept by hand.
static_assert(kNames.back() == "Delete", "one name per key, in enumerator order");

}  // namespace

std::string_view keyCodeName(KeyCode key) {
  // A negative value becomes a huge index here, so the single bounds test covers both ends; Count
  // gives "None" too.
  auto i = static_cast<size_t>(key);
  return i < kNames.size() ? kNames[i] : std::string_view("None");
}

std::optional<KeyCode> keyCodeFromName(std::string_view name) {
  // Starts at 1, so the text "None" yields nothing, just like an unknown name.
  for (size_t i = 1; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

}  // namespace engine::input
