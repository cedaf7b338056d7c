// The interstitial pacing at mission ends, seen through the desktop stand-in in the generated
// mission scene: with the counter at 2 the interstitial the level run loaded at the start opens
// when the mission is won or failed, covers the screen as a marked test ad, pauses the game and
// closes with Escape; with the counter at 1 nothing is shown.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/android/desktop_ad_plugin.h"
#include "engine/input/input.h"
#include "engine/render/draw_list_2d.h"
#include "game/data/io.h"
#include "tests/game/mission/mission_fixture.h"

namespace {

using namespace std::chrono_literals;
using game::data::IO;

class DesktopAdsMissionTest : public parking::testing::MissionFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override {
    MissionFixture::configure(options);
    // The runtime's own desktop bridge, with this stand-in behind it and its ads drawn.
    options.bridge.reset();
    options.adPlugin = parking::testing::borrowed(plugin_);
  }
  void SetUp() override {
    engine::android::DesktopAdPluginOptions o;
    o.answerDelay = 0ms;
    plugin_.setOptions(o);
    MissionFixture::SetUp();
  }
  // One frame after the plug-in's thread has answered everything so far.
  void settledStep() {
    plugin_.waitIdle();
    engine::render::DrawList2D::current().clear();
    step();
  }
  // Whether this frame's 2D list holds the interstitial's backdrop over the whole screen.
  bool interstitialDrawn() {
    for (const auto& q : engine::render::DrawList2D::current().quads()) {
      if (!q.texture && q.rect == engine::core::Rect(0, 0, 1280, 720) && q.color.a > 0.9f && q.color.r < 0.1f) {
        return true;
      }
    }
    return false;
  }

  engine::android::DesktopAdPlugin plugin_;
};

TEST_F(DesktopAdsMissionTest, TheInterstitialShowsAtTheEndOfAWonOrFailedMissionWhenTheCounterSaysSo) {
  struct Case {
    bool won;
    int aic;
  };
  for (Case c : {Case{true, 2}, Case{false, 2}, Case{true, 1}, Case{false, 1}}) {
    SCOPED_TRACE(testing::Message() << (c.won ? "won" : "failed") << ", counter " << c.aic);
    restart();
    select(1, 0, 2, 1);
    IO::Settings::setAic(c.aic);
    loadCarpark();
    settledStep();  // the level run loaded an interstitial when it started
    runCountdown();
    EXPECT_FALSE(plugin_.view().interstitialShowing);
    if (c.won) {
      level().currentZoneID = level().zonesTotal + 1;
      level().zonesToComplete = 0;
    } else {
      level().lives = 0;
    }
    settledStep();
    settledStep();
    EXPECT_EQ(plugin_.view().interstitialShowing, c.aic == 2);
    EXPECT_EQ(interstitialDrawn(), c.aic == 2);
    EXPECT_EQ(IO::Settings::Aic(), c.aic == 2 ? 0 : c.aic);
    const int opened = plugin_.interstitialsOpened();
    if (c.aic == 2) {

      // Escape closes it.
      engine::input::Input::injectKey(engine::input::KeyCode::Escape, true);
      settledStep();
      engine::input::Input::injectKey(engine::input::KeyCode::Escape, false);
      settledStep();
      EXPECT_FALSE(plugin_.view().interstitialShowing);
      EXPECT_FALSE(interstitialDrawn());
    }
    // The failure or victory dialog comes up as it would without the ad.
    auto dialog = [&] { return c.won ? level().FinishVictory.active : level().FinishFailed.active; };
    for (int i = 0; i < 300 && !dialog(); ++i) settledStep();
    EXPECT_TRUE(dialog());
    EXPECT_EQ(plugin_.interstitialsOpened(), opened) << "one interstitial per mission end";
  }
}

}  // namespace
