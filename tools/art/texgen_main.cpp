// art_texgen: paints one procedural texture of content/art/textures.json into the generated
// content folder.  Usage: art_texgen RECIPES RESOURCE OUT_ROOT
#include <exception>
#include <filesystem>
#include <iostream>

#include "tools/art/texture_painter.h"
#include "tools/art/texture_recipe.h"

int main(int argc, char** argv) {
  using namespace tools::art;
  if (argc != 4) {
    std::cerr << "usage: art_texgen RECIPES RESOURCE OUT_ROOT\n";
    return 2;
  }
  try {
    TextureRecipe recipe = TextureRecipe::find(TextureRecipe::loadAll(argv[1]), argv[2]);
    std::filesystem::path out = std::filesystem::path(argv[3]) / (recipe.resource + ".png");
    std::filesystem::create_directories(out.parent_path());
    TexturePainter::paint(recipe).writePng(out, recipe.alpha);
  } catch (const std::exception& e) {
    std::cerr << "art_texgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
