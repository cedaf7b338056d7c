#pragma once
// Keys the game can read, independent of the window library.
#include <optional>
#include <string_view>

namespace engine::input {

enum class KeyCode : int {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Escape, Return, Space, Backspace, Tab,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  PageUp, PageDown, Home, End,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod, KeypadPlus, KeypadMinus, KeypadEnter,
  Comma, Period, Minus, Equals, Slash, Semicolon, Quote, LeftBracket, RightBracket, Backslash,
  BackQuote, Insert, Delete,
  Count
};

// The name of a key as scripts and the input map write it: the enumerator's own name ("UpArrow").
std::string_view keyCodeName(KeyCode key);
// The key of that name (case-sensitive), or nothing.
std::optional<KeyCode> keyCodeFromName(std::string_view name);

}  // namespace engine::input
