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
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/input/input_event.h"

namespace engine::input {

struct ScriptedEvent {
  double time = 0.0;
  InputEvent event;
  int line = 0;
};

class InputScript {
 public:
  // Far beyond any real script (those are a few kilobytes: a minute of taps and keys), so that
  // a device that never ends (/dev/zero) is refused instead of read until memory runs out.
  static constexpr size_t kMaxFileBytes = 4u << 20;
  // At most this many malformed lines are named in the error; the rest are counted.
  static constexpr size_t kMaxReportedErrors = 20;

  // Reads every line; the error names each malformed one, a line apiece, as
  // "NAME:LINE: what is wrong".
  static core::Result<InputScript> parse(std::string_view text, std::string_view sourceName = "input script");
  static core::Result<InputScript> load(const std::filesystem::path& file);

  const std::vector<ScriptedEvent>& events() const { return events_; }

 private:
  std::vector<ScriptedEvent> events_;
};

}  // namespace engine::input
