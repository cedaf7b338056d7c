#pragma once
// Makes one procedural texture from its recipe: picks the painter for the recipe's kind.
#include "tools/art/pixmap.h"
#include "tools/art/texture_recipe.h"

namespace tools::art {

class TexturePainter {
 public:
  // Throws std::invalid_argument for an unknown kind.
  static Pixmap paint(const TextureRecipe& recipe);
};

}  // namespace tools::art
