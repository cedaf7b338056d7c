/*
 * Checks timed input scripts in two stages: text or a file becomes a list of events or one error
 * string, then a parsed script is played into Input while frames are stepped. The parser tests
 * need no runtime and look at event fields and message texts. The replay tests run on a fresh
 * world, hand the script to Input::playScript and then step, since the script's events show up in
 * Input's queries as frames advance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "tests/engine/input/input_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::core::Time;
using engine::core::Vector2;
using engine::input::Input;
using engine::input::InputEvent;
using engine::input::InputScript;
using engine::input::KeyCode;
using engine::input::TouchPhase;
using Type = engine::input::InputEvent::Type;

TEST(InputScriptTest, ReadsEveryKindOfEvent) {
  auto read = InputScript::parse(
      "# a comment\n"
      "\n"
      "1.50 key_down UpArrow\n"
      "  2.00\ttouch_down 3 640 100\r\n"
      "2.10 touch_move 3 660 101.5\n"
      "2.2 touch_up 3\n"
      "2.5 mouse_down 1 10 20\n"
      "2.5 mouse_move 11 21\n"
      "3 gamepad_axis TriggerLeft 0.25\n"
      "3 gamepad_down South\n"
      "4 acceleration 0.1 -0.2 -0.9\n"
      "5 focus_lost\n");
  ASSERT_TRUE(read) << read.error();
  const auto& e = read->events();
  ASSERT_EQ(e.size(), 10u);
  EXPECT_DOUBLE_EQ(e[0].time, 1.5);
  EXPECT_EQ(e[0].event.type, Type::KeyDown);
  EXPECT_EQ(e[0].event.key, KeyCode::UpArrow);
  EXPECT_EQ(e[0].line, 3);
  EXPECT_EQ(e[1].event.type, Type::TouchDown);
  EXPECT_EQ(e[1].event.fingerId, 3);
  EXPECT_EQ(e[1].event.position, Vector2(640, 100));
  EXPECT_EQ(e[2].event.position, Vector2(660, 101.5f));
  EXPECT_EQ(e[3].event.type, Type::TouchUp);
  // The touch_up line carries no position, so the parser fills in the one from finger 3's last
  // touch_move.
  EXPECT_EQ(e[3].event.position, Vector2(660, 101.5f)) << "lifted where it last was";
  EXPECT_EQ(e[4].event.button, 1);
  EXPECT_EQ(e[6].event.axis, engine::input::GamepadAxis::TriggerLeft);
  EXPECT_FLOAT_EQ(e[6].event.value, 0.25f);
  EXPECT_EQ(e[7].event.gamepadButton, engine::input::GamepadButton::South);
  EXPECT_FLOAT_EQ(e[8].event.acceleration.z, -0.9f);
  EXPECT_EQ(e[9].event.type, Type::FocusLost);
}

// Each bad line is put second, after a valid one, so the reported number must be 2 and not just
// the first line. The valid line is at 0.5 and most cases at 1.0, which keeps the time order from
// being the fault found.
TEST(InputScriptTest, MalformedLinesAreReportedWithTheirLine) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"1.0 tuch_down 0 1 1", "unknown event 'tuch_down'"},
      {"x key_down A", "time 'x' is not a number"},
      {"-1 key_down A", "must not be negative"},
      {"1.0", "an event kind must follow"},
      {"1.0 key_down", "key_down expects: TIME key_down KEY"},
      {"1.0 key_down Uparrow", "unknown key 'Uparrow'"},
      {"1.0 touch_down 0 640", "touch_down expects: TIME touch_down ID X Y"},
      {"1.0 touch_down a 1 2", "finger id 'a' is not a whole number"},
      {"1.0 touch_move 0 1 1e999", "y '1e999' is not a number"},
      {"1.0 touch_up 0 5", "either no position or X Y"},
      {"1.0 mouse_down 4 1 1", "mouse button must be 0, 1 or 2"},
      {"1.0 gamepad_axis LeftZ 1", "unknown gamepad axis 'LeftZ'"},
      {"1.0 gamepad_down Select", "unknown gamepad button 'Select'"},
      {"1.0 focus_lost now", "focus_lost expects: TIME focus_lost"},
  };
  for (const Case& c : cases) {
    auto read = InputScript::parse(std::string("0.5 key_down A\n") + c.line + "\n", "run.txt");
    ASSERT_FALSE(read) << c.line;
    // rfind with start 0 can match only at the very beginning, so this tests that the message
    // starts with file name and line.
    EXPECT_EQ(read.error().rfind("run.txt:2: ", 0), 0u) << read.error();
    EXPECT_EQ(read.error().find('\n'), std::string::npos) << "one line for one fault: " << read.error();
    EXPECT_NE(read.error().find(c.message), std::string::npos) << c.line << " gave: " << read.error();
  }
}

// The message quotes the time as written (1.0) but prints the earlier one as a number (2). Equal
// times are fine: other scripts here repeat 2.5 and 1.00.
TEST(InputScriptTest, TimeMustNotGoBack) {
  auto read = InputScript::parse("2.0 key_down A\n1.0 key_up A\n3.0 key_up A\n");
  ASSERT_FALSE(read);
  EXPECT_NE(read.error().find(":2: time 1.0 is earlier than the event before it (2)"), std::string::npos) << read.error();
}

// The error text stays bounded: the first 20 faults are listed and the rest only counted, so 1000
// bad lines give 20 messages and "980 more".
TEST(InputScriptTest, ManyMalformedLinesAreCountedPastTheFirstOnes) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "1.0 nonsense\n";
  auto read = InputScript::parse(text, "run.txt");
  ASSERT_FALSE(read);
  EXPECT_NE(read.error().find("run.txt:20: unknown event"), std::string::npos);
  EXPECT_EQ(read.error().find("run.txt:21:"), std::string::npos);
  EXPECT_NE(read.error().find("and 980 more malformed lines"), std::string::npos) << read.error();
}

// Files a user may hand to --input-script: each is refused with a reason instead of read without end.
TEST(InputScriptTest, FilesThatAreNoScriptAreRefused) {
  parking::testing::TempFolder folder;
  std::filesystem::path huge = folder / "huge.txt";
  {
    // The inner block closes the stream, so the whole file is on disk before load reads it.
    std::ofstream out(huge, std::ios::binary);
    std::string line = "# padding padding padding padding padding padding padding padding padding\n";
    // The loop stops once written has passed the limit, so the file is over it by at most one
    // line.
    for (size_t written = 0; written <= InputScript::kMaxFileBytes; written += line.size()) out << line;
  }
  struct Case {
    std::filesystem::path file;
    const char* message;
  };
  // /dev/zero never reaches an end, so the limit has to hold while reading; a check of the file's
  // reported size would not be enough.
  const Case cases[] = {
      {"/nonexistent/input.txt", "no such file"},
      {folder.path(), "a folder"},
      {"/dev/zero", "larger than the limit"},
      {huge, "larger than the limit"},
  };
  for (const Case& c : cases) {
    auto read = InputScript::load(c.file);
    ASSERT_FALSE(read) << c.file;
    EXPECT_NE(read.error().find(c.file.string()), std::string::npos) << read.error();
    EXPECT_NE(read.error().find(c.message), std::string::npos) << c.file << " gave: " << read.error();
  }
}

class InputScriptReplayTest : public parking::testing::InputFixture {};

TEST_F(InputScriptReplayTest, EventsArriveInTheFrameTheirTimeIsReached) {
  auto file = std::filesystem::temp_directory_path() / "parking_input_script_test.txt";
  {
    std::ofstream out(file);
    out << "0.50 key_down UpArrow\n1.00 key_up UpArrow\n1.00 touch_down 0 640 100\n"
           "1.10 touch_move 0 660 100\n1.20 touch_up 0\n";
  }
  auto script = InputScript::load(file);
  // The file can go before playback because load has already read the events into the script.
  std::filesystem::remove(file);
  ASSERT_TRUE(script) << script.error();
  Input::playScript(script.value());

  const float dt = 1.0f / 60.0f;
  // -1 marks an event that was never seen; it then fails the lower bound in expectFrameOf.
  double keyDownAt = -1, keyUpAt = -1, touchAt = -1, movedAt = -1, endedAt = -1;
  float moved = 0.0f;
  // 90 frames are 1.5 s, enough for the last event at 1.2 s. The loop waits for the Ended touch as
  // well as for the script to finish, and the frame cap keeps a missing event from hanging the
  // test.
  for (int frame = 0; frame < 90 && !(Input::scriptFinished() && endedAt >= 0); ++frame) {
    step(1, dt);
    // The clock can be compared with script times directly because the script was started before
    // the first step of a fresh runtime.
    double now = Time::realtimeAsDouble();
    if (Input::getKeyDown(KeyCode::UpArrow)) keyDownAt = now;
    if (Input::getKeyUp(KeyCode::UpArrow)) keyUpAt = now;
    for (const auto& t : Input::touches()) {
      if (t.phase == TouchPhase::Began) touchAt = now;
      if (t.phase == TouchPhase::Moved) {
        movedAt = now;
        moved = t.deltaPosition.x;
      }
      if (t.phase == TouchPhase::Ended) endedAt = now;
    }
  }
  // Each event lands in the first frame whose clock has reached its time.
  auto expectFrameOf = [dt](double at, double time) {
    // The allowed window is one frame long, shifted by 1e-6 for rounding: an event at 0.5 must be
    // seen from 0.5 up to about 0.5167.
    EXPECT_GE(at, time - 1e-6);
    EXPECT_LT(at, time + dt - 1e-6);
  };
  expectFrameOf(keyDownAt, 0.5);
  expectFrameOf(keyUpAt, 1.0);
  expectFrameOf(touchAt, 1.0);
  expectFrameOf(movedAt, 1.1);
  expectFrameOf(endedAt, 1.2);
  // The finger went from x 640 to 660.
  EXPECT_FLOAT_EQ(moved, 20.0f);
  EXPECT_TRUE(Input::scriptFinished());
}

// The 2 s run first would make the event overdue at once if its time were measured from the
// runtime's start. Measured from playScript, 0.25 s is 15 frames of 1/60 s: nothing after 14,
// pressed on the 15th.
TEST_F(InputScriptReplayTest, ScriptCountsFromWhenItStarts) {
  runFor(2.0f);
  Input::playScript(InputScript::parse("0.25 key_down Space\n").value());
  step(14);
  EXPECT_FALSE(Input::getKey(KeyCode::Space));
  step(1);
  EXPECT_TRUE(Input::getKeyDown(KeyCode::Space));
}

}  // namespace
