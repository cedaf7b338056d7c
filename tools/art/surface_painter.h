#pragma once
// Paints the ground, wall and marking textures of the world: asphalt, concrete, brick, stones,
// grass, water, hazard stripes, bay lines and the car-park light map.
#include "tools/art/pixmap.h"
#include "tools/art/texture_recipe.h"

namespace tools::art {

class SurfacePainter {
 public:
  static Pixmap asphalt(const TextureRecipe& r);
  static Pixmap concrete(const TextureRecipe& r);
  static Pixmap pillar(const TextureRecipe& r);
  static Pixmap hazardStripes(const TextureRecipe& r);
  static Pixmap brick(const TextureRecipe& r);
  static Pixmap cobblestone(const TextureRecipe& r);
  static Pixmap grass(const TextureRecipe& r);
  static Pixmap water(const TextureRecipe& r);
  static Pixmap bayLines(const TextureRecipe& r);
  static Pixmap lightmap(const TextureRecipe& r);
};

}  // namespace tools::art
