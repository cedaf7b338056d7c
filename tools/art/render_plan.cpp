/*
 * Turns a source path and its low-resolution size into a flat list of pictures to render. The top
 * folder picks the size classes, each class supplies a percentage and a name suffix, and the
 * languages multiply the result. Everything here is computed from the arguments alone, and
 * unusable paths are rejected with exceptions.
 */
#include "tools/art/render_plan.h"

#include <stdexcept>

namespace tools::art {

// The product is formed in long long so that it cannot overflow int. Halves go to the even
// neighbour: 10 at 215 percent is 21.5 and becomes 22, while 30 gives 64.5 and becomes 64.
int RenderPlan::scaledSide(int side, int percent) {
  long long scaled = static_cast<long long>(side) * percent;
  long long whole = scaled / 100, rest = scaled % 100;
  if (rest > 50 || (rest == 50 && whole % 2 == 1)) ++whole;
  return static_cast<int>(whole);
}

int RenderPlan::percentOf(SizeClass sizeClass) {
  switch (sizeClass) {
    case SizeClass::HD: return kHdPercent;
    case SizeClass::MD: return kMdPercent;
    default: return 100;
  }
}

const char* RenderPlan::suffixOf(SizeClass sizeClass) {
  switch (sizeClass) {
    case SizeClass::LD: return "_LD";
    case SizeClass::MD: return "_MD";
    case SizeClass::HD: return "_HD";
    default: return "";
  }
}

std::vector<SizeClass> RenderPlan::classesFor(const std::string& relativeSource) {
  std::string top = relativeSource.substr(0, relativeSource.find('/'));
  if (top == "Interface") return {SizeClass::LD, SizeClass::HD};
  if (top == "UI") return {SizeClass::LD, SizeClass::MD, SizeClass::HD};
  if (top == "Textures") return {SizeClass::Single};
  throw std::invalid_argument("'" + relativeSource + "' is not under Interface/, UI/ or Textures/");
}

std::string RenderPlan::stemOf(const std::string& relativeSource) {
  const std::string ext = ".svg";
  // The length test comes first so that the subtraction cannot wrap below zero; it also rejects a
  // bare ".svg", which would leave an empty stem.
  if (relativeSource.size() <= ext.size() ||
      relativeSource.compare(relativeSource.size() - ext.size(), ext.size(), ext) != 0) {
    throw std::invalid_argument("'" + relativeSource + "' is not an .svg file");
  }
  return relativeSource.substr(0, relativeSource.size() - ext.size());
}

std::vector<RenderTarget> RenderPlan::targets(const std::string& relativeSource, int width,
                                              int height, const std::vector<std::string>& languages) {
  std::string stem = stemOf(relativeSource);
  // One empty language stands for "no variants", so the loop below still yields one picture per
  // class.
  std::vector<std::string> variants = languages.empty() ? std::vector<std::string>{""} : languages;
  std::vector<RenderTarget> out;
  // Classes form the outer loop: "UI/x.svg" with DE and EN gives x_LD_DE, x_LD_EN, x_MD_DE and so
  // on.
  for (SizeClass c : classesFor(relativeSource)) {
    int percent = percentOf(c);
    for (const std::string& lang : variants) {
      std::string name = stem + suffixOf(c) + (lang.empty() ? "" : "_" + lang);
      out.push_back({name, scaledSide(width, percent), scaledSide(height, percent), lang});
    }
  }
  return out;
}

}  // namespace tools::art
