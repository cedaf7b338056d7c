/*
 * Walks through the quality levels and checks the scene's render scale and upscale filter at each.
 * The level is global, so both the current-level and explicit-level queries are compared, and the
 * highest level is restored at the end for other tests.
 */
#include "engine/render/quality_settings.h"

#include <gtest/gtest.h>

namespace {

using engine::render::QualitySettings;

TEST(QualitySettingsTest, TheSceneIsDrawnSmallerAtTheLowerLevels) {
  struct Case {
    int level;
    float scale;
    bool linear;
  };
  // Levels outside 0..3 count as the nearest level.
  const Case cases[] = {{-1, 0.5f, false}, {0, 0.5f, false}, {1, 0.5f, true}, {2, 1.0f, true}, {3, 1.0f, true}, {7, 1.0f, true}};
  for (const Case& c : cases) {
    QualitySettings::setLevel(c.level);
    EXPECT_FLOAT_EQ(QualitySettings::renderScale(), c.scale) << "level " << c.level;
    EXPECT_FLOAT_EQ(QualitySettings::renderScale(c.level), c.scale) << "level " << c.level;
    EXPECT_EQ(QualitySettings::linearUpscale(), c.linear) << "level " << c.level;
  }
  QualitySettings::setLevel(3);
}

}  // namespace
