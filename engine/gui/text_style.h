#pragma once
// How screen texts and GUI labels are set: the typeface style, which point of the text block sits
// on the anchor point, and how the lines of a block align with each other.
namespace engine::gui {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

enum class TextAlignment { Left, Center, Right };

// 0 left, 0.5 centre, 1 right.
constexpr float horizontalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 upper, 0.5 middle, 1 lower (downwards from the top).
constexpr float verticalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }
constexpr float alignmentFraction(TextAlignment a) { return static_cast<float>(static_cast<int>(a)) * 0.5f; }

constexpr FontStyle combine(FontStyle a, FontStyle b) {
  return static_cast<FontStyle>(static_cast<int>(a) | static_cast<int>(b));
}

}  // namespace engine::gui
