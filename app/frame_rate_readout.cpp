/*
 * Averages the frame rate over windows of at least half a second: beginFrame() counts and renews
 * the caption, which beginGui() draws until the next window ends.
 */
#include "app/frame_rate_readout.h"

#include <cmath>
#include <cstdio>

#include "engine/core/rect.h"
#include "engine/core/screen.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"

namespace parking::app {

std::string FrameRateReadout::caption(int frames, double seconds) {
  // Keeps both divisions below from dividing by zero.
  if (frames <= 0 || seconds <= 0.0) return "-- fps";
  char text[48];
  std::snprintf(text, sizeof text, "%.0f fps  %.1f ms", frames / seconds, seconds * 1000.0 / frames);
  return text;
}

void FrameRateReadout::beginFrame() {
  if (engine::input::Input::getKeyDown(engine::input::KeyCode::F3)) shown_ = !shown_;
  // Counts while hidden too, so F3 brings up a current figure.
  ++frames_;
  double seconds = std::chrono::duration<double>(Clock::now() - windowStart_).count();
  if (seconds < 0.5) return;
  caption_ = caption(frames_, seconds);
  frames_ = 0;
  windowStart_ = Clock::now();
}

void FrameRateReadout::beginGui() {
  if (!shown_) return;
  // A copy, so the size and alignment set here do not change the skin's own label style.
  engine::gui::GuiStyle style = engine::gui::Gui::skin().label;
  style.fontSize = 18;
  constexpr float kWidth = 180.0f;
  const float left = (static_cast<float>(engine::core::Screen::width()) - kWidth) / 2.0f;
  style.alignment = engine::gui::TextAnchor::UpperCenter;
  engine::gui::Gui::label(engine::core::Rect(left, 6, kWidth, 28), caption_, style);
}

}  // namespace parking::app
