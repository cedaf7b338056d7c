#pragma once
// A file of timed input events, replayed by simulated time (`--input-script FILE`). One event a
// line: seconds from the start, the kind, its data; positions are pixels from the bottom-left.
//
//   1.50 key_down UpArrow          key_down KEY, key_up KEY (names as in key_code.h)
//   2.00 touch_down 0 640 100      touch_down ID X Y, touch_move ID X Y, touch_up ID [X Y]
//   2.10 mouse_down 0 640 100      mouse_down BUTTON X Y, mouse_up BUTTON X Y, mouse_move X Y
//   3.00 gamepad_axis LeftX -0.5   gamepad_axis AXIS VALUE, gamepad_down BUTTON, gamepad_up BUTTON
//   4.00 acceleration 0.3 0 -1     acceleration X Y Z (in g), focus_lost, focus_gained
//
// Blank lines and lines starting with '#' are skipped; times never go back.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace engine::input {

struct ScriptedEvent {
  double time = 0.0;
  InputEvent event;
  int line = 0;
};

class InputScript {
 public:
  // Reads every line; a malformed line is reported in errors() as "NAME:LINE: what is wrong".
  static InputScript parse(std::string_view text, std::string_view sourceName = "input script");
  static InputScript load(const std::filesystem::path& file);

  bool ok() const { return errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }
  const std::vector<ScriptedEvent>& events() const { return events_; }

 private:
  std::vector<ScriptedEvent> events_;
  std::vector<std::string> errors_;
};

}  // namespace engine::input
