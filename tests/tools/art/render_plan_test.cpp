/*
 * Pins down how a picture source turns into output files: the rounding of scaled sides, then the
 * list of render targets with name, size and language for each folder. scaledSide is tested on its
 * own first, and the targets tests then expect sizes that follow from it. The folder decides the
 * size classes, and the order of the targets is part of what is checked.
 */
#include "tools/art/render_plan.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tools::art {
namespace {

struct Scaling {
  int side;
  int percent;
  int expected;
};

class ScaledSideTest : public ::testing::TestWithParam<Scaling> {};

// Halves are the cases that tell this rule from rounding up: 150 at 215 percent is 322.5, which
// would otherwise give 323.
TEST_P(ScaledSideTest, RoundsToNearestWithHalvesToEven) {
  const Scaling& s = GetParam();
  EXPECT_EQ(RenderPlan::scaledSide(s.side, s.percent), s.expected) << s.side << " x " << s.percent;
}

INSTANTIATE_TEST_SUITE_P(
    HdAndMd, ScaledSideTest,
    ::testing::Values(Scaling{64, 215, 138},    // 137.6 up
                      Scaling{150, 215, 322},   // 322.5: 322 is even
                      Scaling{90, 215, 194},    // 193.5: 194 is even
                      Scaling{110, 215, 236},   // 236.5: 236 is even
                      Scaling{245, 215, 527},   // 526.75
                      Scaling{16, 215, 34},     // 34.4 down
                      Scaling{1, 215, 2},       //
                      Scaling{64, 160, 102},    // 102.4
                      Scaling{420, 160, 672},   //
                      Scaling{22, 160, 35},     // 35.2
                      Scaling{300, 100, 300}));

TEST(RenderPlanTest, InterfacePicturesComeInLowAndHighResolution) {
  auto targets = RenderPlan::targets("Interface/hud_speed.svg", 150, 64, {});
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0], (RenderTarget{"Interface/hud_speed_LD", 150, 64, ""}));
  EXPECT_EQ(targets[1], (RenderTarget{"Interface/hud_speed_HD", 322, 138, ""}));
}

// Three classes times two languages make six targets, with the language varying fastest. 420 by
// 140 becomes 672 by 224 at 160 percent and 903 by 301 at 215.
TEST(RenderPlanTest, UiPicturesHaveThreeClassesAndTheLanguageFollowsTheClass) {
  auto targets = RenderPlan::targets("UI/Cards/card_failed.svg", 420, 140, {"DE", "EN"});
  ASSERT_EQ(targets.size(), 6u);
  EXPECT_EQ(targets[0], (RenderTarget{"UI/Cards/card_failed_LD_DE", 420, 140, "DE"}));
  EXPECT_EQ(targets[1], (RenderTarget{"UI/Cards/card_failed_LD_EN", 420, 140, "EN"}));
  EXPECT_EQ(targets[2], (RenderTarget{"UI/Cards/card_failed_MD_DE", 672, 224, "DE"}));
  EXPECT_EQ(targets[5], (RenderTarget{"UI/Cards/card_failed_HD_EN", 903, 301, "EN"}));
}

TEST(RenderPlanTest, WorldTexturesHaveOneSizeAndNoSuffix) {
  auto targets = RenderPlan::targets("Textures/zone_box.svg", 256, 256, {});
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0], (RenderTarget{"Textures/zone_box", 256, 256, ""}));
}

TEST(RenderPlanTest, RejectsSourcesOutsideTheKnownFoldersOrNotSvg) {
  EXPECT_THROW(RenderPlan::targets("Sounds/horn.svg", 8, 8, {}), std::invalid_argument);
  EXPECT_THROW(RenderPlan::targets("hud.svg", 8, 8, {}), std::invalid_argument);
  EXPECT_THROW(RenderPlan::targets("Interface/hud.png", 8, 8, {}), std::invalid_argument);
  // An extension with nothing before it leaves no stem to name an output by.
  EXPECT_THROW(RenderPlan::stemOf(".svg"), std::invalid_argument);
}

}  // namespace
}  // namespace tools::art
