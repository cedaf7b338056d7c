#pragma once
// The game's executable run in a window (under xvfb-run) to the picture of its last frame, and
// what tests read from such a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/image.h"
#include "tests/support/temp_folder.h"

namespace parking::testing {

// Runs `executable arguments --data-dir <folder> --screenshot <folder>/shot.png` with its output
// in <folder>/log.txt; a run that ends otherwise than with 0 or writes no picture fails the test
// and gives a 1x1 picture.
inline engine::platform::Image gameScreenshot(const std::string& executable, const std::string& arguments,
                                              const TempFolder& folder) {
  const std::string file = (folder / "shot.png").string();
  const std::string command = executable + " " + arguments + " --data-dir " + folder.path().string() +
                              " --screenshot " + file + " > " + (folder / "log.txt").string() + " 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  auto image = engine::platform::Image::readFile(file);
  EXPECT_TRUE(image.ok()) << image.error();
  return image.ok() ? std::move(image).value() : engine::platform::Image(1, 1);
}

// The share of the pixels inside a box (fractions of the picture from its top-left) that match.
template <class Match>
float pixelShare(const engine::platform::Image& image, float x0, float y0, float x1, float y1, Match match) {
  int hits = 0, total = 0;
  for (int y = int(y0 * image.height()); y < int(y1 * image.height()); ++y) {
    for (int x = int(x0 * image.width()); x < int(x1 * image.width()); ++x) {
      ++total;
      if (match(image.pixel(x, y))) ++hits;
    }
  }
  return total ? float(hits) / float(total) : 0.0f;
}

}  // namespace parking::testing
