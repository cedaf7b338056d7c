#pragma once
// Paints the sky strips: a day sky with clouds and a night sky with stars and city glow. Both
// wrap around the horizon (tile in x); the horizon lies at the "horizon" parameter of v.
#include "tools/art/pixmap.h"
#include "tools/art/texture_recipe.h"

namespace tools::art {

class SkyPainter {
 public:
  static Pixmap day(const TextureRecipe& r);
  static Pixmap night(const TextureRecipe& r);
};

}  // namespace tools::art
