/*
 * Drives the immediate-mode GUI through whole frames: a probe component runs a function chosen by
 * the test as its onGUI, the test injects mouse or touch input and steps frames, then checks
 * values the function captured, the frame's quads or the log. GUI rectangles measure y down from
 * the top, while input positions and quads measure it up from the bottom, so expectations are
 * converted with screen() or kHeight. The installed function stays in place from frame to frame
 * and mostly captures locals by reference, so frames may be stepped only while those locals live.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "tests/engine/gui/gui_fixture.h"

namespace {

using engine::core::Color;
using engine::core::Matrix4x4;
using engine::core::Rect;
using engine::core::Vector2;
using engine::core::Vector3;
using engine::gui::Gui;
using engine::input::Input;
using engine::input::TouchPhase;

// Runs a function as its onGUI.
class GuiProbe : public engine::core::Component {
 public:
  // Empty until a test installs something, so a frame stepped before that draws nothing from here.
  std::function<void()> draw;
  void onGUI() override {
    if (draw) draw();
  }
};

class GuiTest : public parking::testing::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    // The base set-up runs first, so that the probe is created in the fixture's runtime.
    probe_ = engine::core::GameObject::create("Probe")->addComponent<GuiProbe>();
  }
  // Replaces the earlier function completely; the new one takes effect with the next frame.
  void onGui(std::function<void()> draw) { probe_->draw = std::move(draw); }
  // GUI pixels (top-left origin) to input pixels (bottom-left origin).
  static Vector2 screen(Vector2 gui) { return {gui.x, kHeight - gui.y}; }

  GuiProbe* probe_ = nullptr;
};

// A press must begin and end over the button, with the button enabled. Press, move and release get
// a frame each, so the button has to remember between calls where the press began.
TEST_F(GuiTest, ButtonIsPressedWhenReleasedInsideAfterPressingInside) {
  struct Case {
    const char* name;
    Vector2 press;
    Vector2 release;
    // Holds for the press and move frames; enabledAtRelease takes over in the release frame.
    bool enabledAtPress;
    bool enabledAtRelease;
    bool pressed;
  };
  const Rect button(100, 100, 200, 50);
  const Vector2 inside(150, 120), outside(50, 50);
  // The first case releases at (290, 140), away from the press at (150, 120) but still within x
  // 100 to 300 and y 100 to 150: the pointer may wander inside the button.
  const Case cases[] = {
      {"inside, inside", inside, {290, 140}, true, true, true},
      {"outside, inside", outside, inside, true, true, false},
      {"inside, outside", inside, outside, true, true, false},
      {"disabled", inside, inside, false, false, false},
      {"disabled before release", inside, inside, true, false, false},
  };
  for (const Case& c : cases) {
    bool enabledNow = c.enabledAtPress;
    int presses = 0;
    int pressFrame = -1;
    int frameIndex = 0;
    // Refers to the locals of this round of the loop. The next round installs a new function
    // before it steps a frame, so the old references are not used again.
    onGui([&] {
      Gui::enabled = enabledNow;
      if (Gui::button(button, "Go")) {
        ++presses;
        pressFrame = frameIndex;
      }
    });
    Input::injectMouseButton(0, true, screen(c.press));
    frame();
    ++frameIndex;
    // The move has its own frame, so the pointer already rests on the release point before the
    // button goes up.
    Input::injectMouseMove(screen(c.release));
    frame();
    ++frameIndex;
    enabledNow = c.enabledAtRelease;
    Input::injectMouseButton(0, false, screen(c.release));
    frame();
    ++frameIndex;
    // One more frame after the release would show a press that is reported twice.
    frame();
    EXPECT_EQ(presses, c.pressed ? 1 : 0) << c.name;
    if (c.pressed) {
      // Frame 0 presses, frame 1 moves and frame 2 releases, so the button must report on the
      // release itself and not a frame later.
      EXPECT_EQ(pressFrame, 2) << c.name;
    }
  }
}

// The point (75, 75) lies in both rectangles, A from 0 to 100 and B from 50 to 150. A is called
// first and must keep the press to itself.
TEST_F(GuiTest, TouchPressesTooAndTheFirstButtonUnderThePointerTakesIt) {
  int first = 0, second = 0;
  onGui([&] {
    if (Gui::button(Rect(0, 0, 100, 100), "A")) ++first;
    if (Gui::button(Rect(50, 50, 100, 100), "B")) ++second;
  });
  Input::injectTouch(77, screen({75, 75}), TouchPhase::Began);
  frame();
  // The same touch id ties this end to the touch that began above.
  Input::injectTouch(77, screen({75, 75}), TouchPhase::Ended);
  frame();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(GuiTest, RotationAboutAPivotMapsCornersClockwiseOnScreen) {
  Gui::matrix = Matrix4x4::identity();
  Gui::rotateAroundPivot(90.0f, {100, 100});
  // The point lies 50 to the right of the pivot. With y pointing down, a clockwise quarter turn
  // takes it to 50 below, (100, 150).
  Vector3 p = Gui::matrix.multiplyPoint3x4({150, 100, 0});
  EXPECT_NEAR(p.x, 100.0f, 1e-4f);
  EXPECT_NEAR(p.y, 150.0f, 1e-4f) << "right of the pivot turns to below it";
  Vector3 pivot = Gui::matrix.multiplyPoint3x4({100, 100, 0});
  EXPECT_NEAR(pivot.x, 100.0f, 1e-4f);
  EXPECT_NEAR(pivot.y, 100.0f, 1e-4f);

  // Drawn: the quad's corners, in screen pixels, land where the rotated GUI corners are.
  auto texture = engine::render::Texture::solid(2, 2, Color::white());
  onGui([&] {
    // The matrix applies to the controls drawn after it is set, so it is saved and put back to
    // leave the second texture unturned.
    Matrix4x4 saved = Gui::matrix;
    Gui::rotateAroundPivot(90.0f, {100, 100});
    Gui::drawTexture(Rect(50, 50, 100, 100), texture);
    Gui::matrix = saved;
    Gui::drawTexture(Rect(0, 0, 10, 10), texture);
  });
  frame();
  ASSERT_EQ(quads().quads().size(), 2u);
  const auto& q = quads().quads()[0];
  // The rectangle itself stays unturned: GUI y 50 to 150 becomes a bottom edge at 600 - 150 = 450.
  // The turn is carried by the quad's transform.
  EXPECT_EQ(q.rect, Rect(50, kHeight - 150, 100, 100));
  struct Corner {
    Vector2 gui;
    Vector2 rotated;
  };
  for (Corner c : {Corner{{50, 50}, {150, 50}}, Corner{{150, 50}, {150, 150}}, Corner{{150, 150}, {50, 150}},
                   Corner{{50, 150}, {50, 50}}}) {
    // The transform works in screen pixels, so the corner is converted first: GUI (50, 50) is
    // screen (50, 550) and must land on (150, 550), which is GUI (150, 50).
    Vector2 s = screen(c.gui);
    Vector3 out = q.transform.multiplyPoint3x4({s.x, s.y, 0});
    EXPECT_NEAR(out.x, c.rotated.x, 1e-3f);
    EXPECT_NEAR(out.y, kHeight - c.rotated.y, 1e-3f);
  }
  EXPECT_EQ(quads().quads()[1].transform.multiplyPoint3x4({3, 4, 0}), Vector3(3, 4, 0)) << "restored";
}

// Turned by 90 degrees about its centre (200, 110), the 200 x 20 button covers x 190 to 210 and y
// 10 to 210. Hit testing has to follow the matrix for the two clicks to come out differently.
TEST_F(GuiTest, RotatedButtonIsHitWhereItIsDrawn) {
  int presses = 0;
  onGui([&] {
    // Not undone here, so the test also needs the matrix to start anew in the next frame: a turn
    // left over would add up to 180 degrees there.
    Gui::rotateAroundPivot(90.0f, {200, 110});
    if (Gui::button(Rect(100, 100, 200, 20), "Turned")) ++presses;
  });
  auto click = [&](Vector2 gui) {
    Input::injectMouseButton(0, true, screen(gui));
    frame();
    Input::injectMouseButton(0, false, screen(gui));
    frame();
  };
  click({120, 110});  // inside the unturned rectangle only
  EXPECT_EQ(presses, 0);
  click({200, 30});  // inside the turned one only
  EXPECT_EQ(presses, 1);
}

TEST_F(GuiTest, DrawingStateStartsFreshEachFrameAndTintsControls) {
  Color seen;
  bool enabledSeen = false;
  onGui([&] {
    seen = Gui::color;
    enabledSeen = Gui::enabled;
    Gui::contentColor = {1, 0, 0, 1};
    Gui::label(Rect(0, 0, 200, 40), "l");
    // Set after the label, so these two changes can only show up if they leak into the next frame.
    Gui::enabled = false;
    Gui::color = {0, 0, 1, 1};
  });
  frame();
  // The second frame is the one that matters: it overwrites seen and enabledSeen with what the
  // first frame left behind.
  frame();
  EXPECT_EQ(seen, Color::white());
  EXPECT_TRUE(enabledSeen);
  ASSERT_EQ(quads().quads().size(), 1u);
  // White times the red content colour gives red; the blue set afterwards must not touch a label
  // already drawn.
  EXPECT_EQ(quads().quads()[0].color, Color(1, 0, 0, 1));

  onGui([&] {
    Gui::enabled = false;
    Gui::label(Rect(0, 0, 200, 40), "l");
  });
  frame();
  ASSERT_EQ(quads().quads().size(), 1u);
  EXPECT_FLOAT_EQ(quads().quads()[0].color.a, 0.5f) << "disabled controls are dimmed";
}

TEST_F(GuiTest, LabelTextFollowsTheStylesAlignmentAndWraps) {
  engine::gui::GuiStyle style = Gui::skin().label;
  style.alignment = engine::gui::TextAnchor::MiddleCenter;
  // Without padding the text is centred on the rectangle itself, which the numbers below assume.
  style.padding = {};
  onGui([&] { Gui::label(Rect(100, 100, 200, 100), "Mid", style); });
  frame();
  ASSERT_FALSE(quads().quads().empty());
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  // Joins the glyph quads into one box around the visible text.
  for (const auto& q : quads().quads()) {
    minX = std::min(minX, q.rect.x);
    maxX = std::max(maxX, q.rect.xMax());
    minY = std::min(minY, q.rect.y);
    maxY = std::max(maxY, q.rect.yMax());
  }
  // The label's centre is GUI (200, 150), or y 450 on screen. The tolerances allow for glyph
  // shapes that do not fill their line evenly.
  EXPECT_NEAR((minX + maxX) / 2, 200.0f, 3.0f);
  EXPECT_NEAR((minY + maxY) / 2, kHeight - 150.0f, 4.0f);

  style.wordWrap = true;
  float oneLine = Gui::calcHeight("one two three four", 1000, style);
  // At 80 pixels the text must break into at least three lines to pass 2.5 line heights; 1000
  // pixels leaves it on one line.
  EXPECT_GT(Gui::calcHeight("one two three four", 80, style), 2.5f * oneLine);
  style.wordWrap = false;
  EXPECT_FLOAT_EQ(Gui::calcHeight("one two three four", 80, style), oneLine);
}

TEST_F(GuiTest, AreaStacksLabelsAndButtonsAndPutsAGroupSideBySide) {
  Rect label, wide, left, right, below;
  onGui([&] {
    Gui::beginArea(Rect(20, 20, 300, 400));
    Gui::layoutLabel("Title");
    // Read straight after the control, because the next one replaces the last rectangle.
    label = Gui::lastRect();
    Gui::layoutButton("Wide");
    wide = Gui::lastRect();
    Gui::beginHorizontal();
    // The checks below read 200 as a limit on the width and 40 as the least height.
    Gui::layoutButton("Yes, show me relevant ads only", 200, 40);
    left = Gui::lastRect();
    Gui::layoutButton("No", 200, 40);
    right = Gui::lastRect();
    Gui::endHorizontal();
    Gui::layoutLabel("After");
    below = Gui::lastRect();
    Gui::endArea();
  });
  frame();
  EXPECT_EQ(label.x, 20);
  EXPECT_EQ(label.y, 20);
  EXPECT_EQ(label.width, 300);
  EXPECT_EQ(wide.width, 300) << "a column button is as wide as the column";
  EXPECT_GT(wide.y, label.yMax() - 0.01f);
  EXPECT_LE(left.width, 200);
  EXPECT_GE(left.height, 40);
  EXPECT_EQ(left.y, right.y);
  EXPECT_GT(right.x, left.xMax() - 0.01f);
  EXPECT_LT(right.width, 100) << "side by side, a button takes its caption's width";
  // The next row starts below the taller of the two buttons.
  EXPECT_GE(below.y, std::max(left.yMax(), right.yMax()));
}

TEST_F(GuiTest, FlexibleSpaceTakesTheRoomLeftInThePreviousFrame) {
  Rect button;
  onGui([&] {
    Gui::beginArea(Rect(20, 20, 300, 100));
    Gui::beginHorizontal();
    Gui::flexibleSpace();
    Gui::layoutButton("OK", 100, 40);
    button = Gui::lastRect();
    Gui::endHorizontal();
    Gui::endArea();
  });
  frame();
  // The first frame has no earlier one to take the free room from, so it supplies the button's
  // natural width and the second shows the space at work.
  float natural = button.width;
  frame();
  EXPECT_NEAR(button.xMax(), 320.0f - 4.0f, 0.01f) << "pushed to the right end, less the spacing";
  EXPECT_EQ(button.width, natural);
}

TEST_F(GuiTest, UnbalancedLayoutIsReported) {
  // The area is still open when onGUI returns, which is where the missing end can be noticed.
  onGui([] { Gui::beginArea(Rect(0, 0, 10, 10)); });
  engine::core::LogCapture log;
  frame();
  EXPECT_TRUE(log.contains("[GUI]: beginArea or beginHorizontal without its end"));
  // The area left open in the frame before must have been dropped, or this endArea would close it
  // and nothing would be reported.
  onGui([] { Gui::endArea(); });
  frame();
  EXPECT_TRUE(log.contains("[GUI]: endArea without a matching beginArea"));
}

}  // namespace
