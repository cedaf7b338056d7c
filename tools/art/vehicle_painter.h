#pragma once
// Paints the car textures: body paint with its gradient and panel lines, the police livery,
// the parked-car atlases and the tyre tread.
#include "tools/art/pixmap.h"
#include "tools/art/texture_recipe.h"

namespace tools::art {

class VehiclePainter {
 public:
  // Body side laid out with u from the front (0) to the rear (1) and v from the roof line (0)
  // to the sill (1).
  static Pixmap carPaint(const TextureRecipe& r);
  // Parked-car atlas: the body side in the top half, the front bottom left, the rear bottom
  // right. The "detail" parameter (0 or 1) adds panel lines, grille slats and plates.
  static Pixmap parkedCar(const TextureRecipe& r);
  // Tread with u across the tyre and v around it; tiles in v.
  static Pixmap tyre(const TextureRecipe& r);
};

}  // namespace tools::art
