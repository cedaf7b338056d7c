// art_render: renders one SVG source of content/art into every resolution class and language
// it comes in.  Usage: art_render RSVG_CONVERT SOURCE_ROOT SOURCE TEXTS OUT_ROOT
// SOURCE is relative to SOURCE_ROOT ("Interface/hud_lives.svg").
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/art/render_plan.h"
#include "tools/art/svg_header.h"
#include "tools/art/svg_renderer.h"
#include "tools/art/text_table.h"

namespace {

// Opens in text mode and copies the whole file into one string, so the header parser and the text
// filler can work on the same copy.
std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads the source once and takes its declared size as the low-resolution size that the targets
// are scaled from. An exception ends the loop at once, and pictures finished before it stay on
// disk.
void renderAll(const tools::art::SvgRenderer& renderer, const std::filesystem::path& sourceFile,
               const std::string& source, const tools::art::TextTable& texts,
               const std::filesystem::path& outRoot) {
  using namespace tools::art;
  std::string svg = readText(sourceFile);
  SvgHeader size = SvgHeader::parse(svg);
  std::string stem = RenderPlan::stemOf(source);
  // A stem without texts has an empty language list, which targets turns into one variant with an
  // empty language.
  auto targets = RenderPlan::targets(source, size.width, size.height, texts.languagesOf(stem));
  for (const RenderTarget& t : targets) {
    std::filesystem::path png = outRoot / (t.resource + ".png");
    std::string filled = texts.fill(svg, stem, t.language);
    // Without placeholders the text comes back unchanged, so the original file can go straight to
    // the renderer.
    if (filled == svg) {
      renderer.render(sourceFile, png, t.width, t.height);
      continue;
    }
    // The renderer creates this folder too, but the filled SVG is written next to the PNG before
    // it runs.
    std::filesystem::create_directories(png.parent_path());
    std::filesystem::path temp = png;
    temp += ".svg";
    // The unnamed stream is destroyed at the end of this condition, which closes the file before
    // the renderer opens it.
    if (!(std::ofstream(temp) << filled)) throw std::runtime_error("cannot write " + temp.string());
    try {
      renderer.render(temp, png, t.width, t.height);
    } catch (...) {
      std::filesystem::remove(temp);
      throw;
    }
    std::filesystem::remove(temp);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: art_render RSVG_CONVERT SOURCE_ROOT SOURCE TEXTS OUT_ROOT\n";
    return 2;
  }
  try {
    tools::art::SvgRenderer renderer(argv[1]);
    std::filesystem::path root = argv[2];
    // The third argument serves twice: joined to the root it is the file to read, alone it is the
    // name the plan and the text table work with.
    renderAll(renderer, root / argv[3], argv[3], tools::art::TextTable::load(argv[4]), argv[5]);
  } catch (const std::exception& e) {
    std::cerr << "art_render: " << argv[3] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
