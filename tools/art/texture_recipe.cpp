/*
 * Reads texture recipes from a JSON file and answers lookups on them. loadAll turns each entry of
 * the "textures" array into a checked recipe through parseRecipe, and find picks one by its
 * resource. A colour missing from a recipe is an error, while a missing parameter gives the
 * caller's fallback.
 */
#include "tools/art/texture_recipe.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tools::art {

namespace {

TextureRecipe parseRecipe(const nlohmann::json& j) {
  TextureRecipe r;
  r.resource = j.at("resource").get<std::string>();
  r.kind = j.at("kind").get<std::string>();
  r.width = j.at("size").at(0).get<int>();
  r.height = j.at("size").at(1).get<int>();
  r.seed = j.value("seed", 1u);
  r.alpha = j.value("alpha", false);
  if (r.width <= 0 || r.height <= 0) throw std::invalid_argument(r.resource + ": bad size");
  // Kept in a local because items() refers to the object it is called on; a temporary would be
  // gone before the loop ran.
  const nlohmann::json colors = j.value("colors", nlohmann::json::object());
  for (const auto& [key, value] : colors.items()) {
    r.colors[key] = Rgba::fromHex(value.get<std::string>());
  }
  const nlohmann::json params = j.value("params", nlohmann::json::object());
  for (const auto& [key, value] : params.items()) {
    r.params[key] = value.get<double>();
  }
  return r;
}

}  // namespace

Rgba TextureRecipe::color(const std::string& key) const {
  auto it = colors.find(key);
  if (it == colors.end()) throw std::invalid_argument(resource + ": no colour '" + key + "'");
  return it->second;
}

double TextureRecipe::param(const std::string& key, double fallback) const {
  auto it = params.find(key);
  return it == params.end() ? fallback : it->second;
}

std::vector<TextureRecipe> TextureRecipe::loadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  // One bad entry fails the whole file: parse errors, missing keys and bad sizes all leave as a
  // runtime_error that starts with the file name.
  try {
    nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<TextureRecipe> recipes;
    for (const auto& j : doc.at("textures")) recipes.push_back(parseRecipe(j));
    return recipes;
  } catch (const std::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

TextureRecipe TextureRecipe::find(const std::vector<TextureRecipe>& recipes,
                                  const std::string& resource) {
  // With duplicate resources the first in file order wins.
  for (const auto& r : recipes) {
    if (r.resource == resource) return r;
  }
  throw std::invalid_argument("no texture recipe for '" + resource + "'");
}

}  // namespace tools::art
