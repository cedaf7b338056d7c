/*
 * Reads an input script, one timed event per line, into a list of events ordered by time. Each
 * line is split into tokens, matched to a form by its event kind, checked for its argument count
 * and then filled in; a map of finger positions is carried from line to line. The helpers throw on
 * a bad line, and the parse loop catches that, notes it with its line number and goes on, so one
 * run reports many mistakes. A single bad line still fails the whole script.
 */
#include "engine/input/input_script.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/text_file.h"

namespace engine::input {
namespace {

using Type = InputEvent::Type;

// Why a line cannot be read.
struct LineError {
  // Holds only the reason; InputScript::parse puts the source name and line number in front.
  std::string text;
};

// Carriage returns count as blanks, so files with Windows line ends read the same. The tokens are
// views into the line and must not outlive its text.
std::vector<std::string_view> split(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

double toNumber(std::string_view token, const char* what) {
  double value = 0.0;
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  // The end check refuses trailing characters such as "1.5x". The finite check is needed because
  // from_chars also accepts "inf" and "nan".
  if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) {
    throw LineError{std::string(what) + " '" + std::string(token) + "' is not a number"};
  }
  return value;
}

int toInt(std::string_view token, const char* what) {
  int value = 0;
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  // "1.5" stops at the point and is refused; a value too large for int is reported through ec.
  if (ec != std::errc() || end != token.data() + token.size()) {
    throw LineError{std::string(what) + " '" + std::string(token) + "' is not a whole number"};
  }
  return value;
}

struct EventForm {
  const char* kind;
  Type type;
  const char* usage;  // the arguments after the kind
  size_t minArgs;
  size_t maxArgs;
};

constexpr EventForm kForms[] = {
    {"key_down", Type::KeyDown, "KEY", 1, 1},
    {"key_up", Type::KeyUp, "KEY", 1, 1},
    {"mouse_down", Type::MouseDown, "BUTTON X Y", 3, 3},
    {"mouse_up", Type::MouseUp, "BUTTON X Y", 3, 3},
    {"mouse_move", Type::MouseMove, "X Y", 2, 2},
    {"touch_down", Type::TouchDown, "ID X Y", 3, 3},
    {"touch_move", Type::TouchMove, "ID X Y", 3, 3},
    {"touch_up", Type::TouchUp, "ID [X Y]", 1, 3},
    {"gamepad_axis", Type::GamepadAxisMoved, "AXIS VALUE", 2, 2},
    {"gamepad_down", Type::GamepadButtonDown, "BUTTON", 1, 1},
    {"gamepad_up", Type::GamepadButtonUp, "BUTTON", 1, 1},
    {"acceleration", Type::Acceleration, "X Y Z", 3, 3},
    {"focus_lost", Type::FocusLost, "", 0, 0},
    {"focus_gained", Type::FocusGained, "", 0, 0},
};

const EventForm& formOf(std::string_view kind) {
  for (const EventForm& f : kForms) {
    if (kind == f.kind) return f;
  }
  std::string known;
  for (const EventForm& f : kForms) known += std::string(known.empty() ? "" : ", ") + f.kind;
  throw LineError{"unknown event '" + std::string(kind) + "' (known: " + known + ")"};
}

// Reads two arguments from `first` on; the caller must have made sure that both exist.
core::Vector2 position(const std::vector<std::string_view>& args, size_t first) {
  return {static_cast<float>(toNumber(args[first], "x")), static_cast<float>(toNumber(args[first + 1], "y"))};
}

KeyCode key(std::string_view name) {
  if (auto k = keyCodeFromName(name)) return *k;
  throw LineError{"unknown key '" + std::string(name) + "'"};
}

// Fills the event's data from the arguments; `fingers` keeps where each scripted finger is.
void fill(InputEvent& e, const std::vector<std::string_view>& args, std::map<int64_t, core::Vector2>& fingers) {
  switch (e.type) {
    case Type::KeyDown:
    case Type::KeyUp: e.key = key(args[0]); break;
    case Type::MouseDown:
    case Type::MouseUp:
      e.button = toInt(args[0], "mouse button");
      if (e.button < 0 || e.button > 2) throw LineError{"mouse button must be 0, 1 or 2"};
      e.position = position(args, 1);
      break;
    case Type::MouseMove: e.position = position(args, 0); break;
    case Type::TouchDown:
    case Type::TouchMove:
      e.fingerId = toInt(args[0], "finger id");
      e.position = position(args, 1);
      // Kept for a later touch_up without a position: after "touch_down 1 100 200", "touch_up 1"
      // lifts the finger at (100, 200).
      fingers[e.fingerId] = e.position;
      break;
    case Type::TouchUp:
      e.fingerId = toInt(args[0], "finger id");
      // The form's range of 1 to 3 arguments lets 2 through, an x without a y, so that case is
      // refused here.
      if (args.size() == 2) throw LineError{"touch_up takes a finger id and either no position or X Y"};
      e.position = args.size() == 3 ? position(args, 1) : fingers[e.fingerId];
      break;
    case Type::GamepadAxisMoved: {
      auto axis = gamepadAxisFromName(args[0]);
      if (!axis) throw LineError{"unknown gamepad axis '" + std::string(args[0]) + "'"};
      e.axis = *axis;
      e.value = static_cast<float>(toNumber(args[1], "axis value"));
      break;
    }
    case Type::GamepadButtonDown:
    case Type::GamepadButtonUp: {
      auto button = gamepadButtonFromName(args[0]);
      if (!button) throw LineError{"unknown gamepad button '" + std::string(args[0]) + "'"};
      e.gamepadButton = *button;
      break;
    }
    case Type::Acceleration:
      e.acceleration = {static_cast<float>(toNumber(args[0], "x")), static_cast<float>(toNumber(args[1], "y")),
                        static_cast<float>(toNumber(args[2], "z"))};
      break;
    case Type::FocusLost:
    case Type::FocusGained: break;
  }
}

ScriptedEvent readLine(const std::vector<std::string_view>& tokens, std::map<int64_t, core::Vector2>& fingers) {
  ScriptedEvent out;
  // tokens[0] exists because the parse loop skips lines without tokens.
  out.time = toNumber(tokens[0], "time");
  if (out.time < 0.0) throw LineError{"time must not be negative"};
  if (tokens.size() < 2) throw LineError{"an event kind must follow the time"};
  const EventForm& form = formOf(tokens[1]);
  std::vector<std::string_view> args(tokens.begin() + 2, tokens.end());
  // fill() indexes its arguments without checking, so the count must be settled before it is
  // called.
  if (args.size() < form.minArgs || args.size() > form.maxArgs) {
    // For key_down this reads "key_down expects: TIME key_down KEY"; the extra blank is left out
    // for kinds without arguments.
    throw LineError{std::string(form.kind) + " expects: TIME " + form.kind + (form.usage[0] ? " " : "") + form.usage};
  }
  out.event.type = form.type;
  fill(out.event, args, fingers);
  return out;
}

}  // namespace

core::Result<InputScript> InputScript::parse(std::string_view text, std::string_view sourceName) {
  if (text.size() > kMaxFileBytes) {
    return core::Result<InputScript>::failure(std::string(sourceName) + ": larger than the limit of " +
                                              std::to_string(kMaxFileBytes) + " bytes");
  }
  InputScript script;
  std::string errors;
  size_t errorCount = 0;
  std::map<int64_t, core::Vector2> fingers;
  double lastTime = 0.0;
  int lineNumber = 0;
  size_t start = 0;
  // With no newline left, end becomes the text's size and start passes it, which ends the loop. A
  // text ending in a newline gives one more, empty line, which is skipped.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are skipped, so the numbers match what an editor
    // shows.
    ++lineNumber;
    std::vector<std::string_view> tokens = split(line);
    // A '#' starts a comment only as the first character of the first token; later in a line it is
    // an ordinary argument.
    if (tokens.empty() || tokens[0][0] == '#') continue;
    try {
      ScriptedEvent e = readLine(tokens, fingers);
      // Equal times are allowed and keep their order in the file, so several events can share one
      // moment.
      if (e.time < lastTime) {
        std::ostringstream msg;
        msg << "time " << tokens[0] << " is earlier than the event before it (" << lastTime << ")";
        throw LineError{msg.str()};
      }
      // Moves on only for accepted lines: after 1.0, a refused 0.5 leaves the limit at 1.0 for the
      // next line.
      lastTime = e.time;
      e.line = lineNumber;
      script.events_.push_back(e);
    } catch (const LineError& err) {
      // Past the limit errors are still counted, though no longer written out, so that the closing
      // line can tell how many were left out.
      if (++errorCount > kMaxReportedErrors) continue;
      if (!errors.empty()) errors += '\n';
      errors += std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + err.text;
    }
  }
  if (errorCount > kMaxReportedErrors) {
    errors += "\n" + std::string(sourceName) + ": and " + std::to_string(errorCount - kMaxReportedErrors) +
              " more malformed lines";
  }
  if (errorCount > 0) return core::Result<InputScript>::failure(std::move(errors));
  // A text with only blank lines and comments succeeds and gives a script without events.
  return script;
}

core::Result<InputScript> InputScript::load(const std::filesystem::path& file) {
  core::Result<std::string> text = core::readTextFile(file, kMaxFileBytes);
  if (!text) return core::Result<InputScript>::failure(file.string() + ": " + text.error());
  // The path serves as the source name, so read errors and line errors both start with it.
  return parse(text.value(), file.string());
}

}  // namespace engine::input
