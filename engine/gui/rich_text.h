#pragma once
// Splits a UTF-8 text into runs of one style. With markup on, <b>, <i>, <size=N> (pixels) and
// <color=#rrggbb>, <color=#rrggbbaa> or <color=name> change the style until their closing tag
// (</b>, </i>, </size>, </color>) and nest. A closing tag ends the innermost open tag of its
// kind; a tag left open lasts to the end of the text. Anything that is not a well-formed known
// tag, and a closing tag with nothing open to close, is shown as it stands.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace engine::gui {

struct TextRun {
  std::u32string text;
  bool bold = false;
  bool italic = false;
  int size = 0;  // pixels; 0: the text's own size
  std::optional<core::Color> color;
};

class RichText {
 public:
  static std::vector<TextRun> parse(std::string_view utf8, bool markup);
  // Decodes UTF-8; malformed bytes become U+FFFD.
  static std::u32string decode(std::string_view utf8);
  // A colour name ("red", "orange") or "#rrggbb" / "#rrggbbaa".
  static std::optional<core::Color> parseColor(std::string_view value);
};

}  // namespace engine::gui
