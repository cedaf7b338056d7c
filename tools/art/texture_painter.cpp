/*
 * Turns a recipe into pixels by looking its kind up in a fixed table of painter functions and
 * calling the one found with the whole recipe. Calls share no state apart from that table, which
 * is read-only once built. A new kind becomes paintable by adding an entry here.
 */
#include "tools/art/texture_painter.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "tools/art/sky_painter.h"
#include "tools/art/surface_painter.h"
#include "tools/art/vehicle_painter.h"

namespace tools::art {

namespace {

using Painter = std::function<Pixmap(const TextureRecipe&)>;

// Built on the first call and kept for the rest of the run, so later calls cost only a map search.
const std::map<std::string, Painter>& painters() {
  static const std::map<std::string, Painter> table = {
      {"asphalt", SurfacePainter::asphalt},     {"concrete", SurfacePainter::concrete},
      {"pillar", SurfacePainter::pillar},       {"hazard_stripes", SurfacePainter::hazardStripes},
      {"brick", SurfacePainter::brick},         {"cobblestone", SurfacePainter::cobblestone},
      {"grass", SurfacePainter::grass},         {"water", SurfacePainter::water},
      {"bay_lines", SurfacePainter::bayLines},  {"lightmap", SurfacePainter::lightmap},
      {"car_paint", VehiclePainter::carPaint},  {"parked_car", VehiclePainter::parkedCar},
      {"tyre", VehiclePainter::tyre},           {"sky_day", SkyPainter::day},
      {"sky_night", SkyPainter::night},
  };
  return table;
}

}  // namespace

Pixmap TexturePainter::paint(const TextureRecipe& recipe) {
  auto it = painters().find(recipe.kind);
  if (it == painters().end()) {
    throw std::invalid_argument(recipe.resource + ": unknown texture kind '" + recipe.kind + "'");
  }
  return it->second(recipe);
}

}  // namespace tools::art
