/*
 * Loads texts from JSON into a nested table of picture, language and name, and puts them into the
 * {{name}} placeholders of an SVG. The picture key is the source path without its extension, as
 * the render plan makes it. Gaps are errors: a placeholder without a matching text throws instead
 * of reaching the picture.
 */
#include "tools/art/text_table.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace tools::art {

namespace {

// Texts land inside XML, where a raw '&' or '<' would break the document: "A & B" becomes "A &amp;
// B".
std::string escapeXml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

TextTable TextTable::parse(std::string_view json) {
  TextTable table;
  nlohmann::json doc = nlohmann::json::parse(json);
  for (const auto& [picture, languages] : doc.at("pictures").items()) {
    for (const auto& [language, texts] : languages.items()) {
      // Indexing creates the entry, so a language with no texts in it is still listed by
      // languagesOf.
      Texts& into = table.pictures_[picture][language];
      for (const auto& [name, value] : texts.items()) into[name] = value.get<std::string>();
    }
  }
  return table;
}

TextTable TextTable::load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  // Parse errors are rethrown with the file name in front, since the parser sees just the text.
  try {
    return parse(text.str());
  } catch (const std::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

std::vector<std::string> TextTable::languagesOf(const std::string& picture) const {
  std::vector<std::string> out;
  auto it = pictures_.find(picture);
  if (it == pictures_.end()) return out;
  for (const auto& [language, texts] : it->second) out.push_back(language);
  return out;
}

std::string TextTable::fill(std::string_view svg, const std::string& picture,
                            const std::string& language) const {
  // Stays null for an empty language, which is fine until the first placeholder turns up.
  const Texts* texts = nullptr;
  if (!language.empty()) {
    auto p = pictures_.find(picture);
    if (p == pictures_.end()) throw std::invalid_argument(picture + ": no texts");
    auto l = p->second.find(language);
    if (l == p->second.end()) throw std::invalid_argument(picture + ": no texts in " + language);
    texts = &l->second;
  }
  std::string out;
  size_t at = 0;
  // Copies the stretch before each placeholder, then the escaped text. For "a{{x}}b" open is 1,
  // close is 4 and the search resumes at 6. Inserted text is not searched again, so braces inside
  // it stay as they are.
  for (size_t open; (open = svg.find("{{", at)) != std::string_view::npos;) {
    size_t close = svg.find("}}", open);
    if (close == std::string_view::npos) throw std::invalid_argument(picture + ": unclosed '{{'");
    std::string name(svg.substr(open + 2, close - open - 2));
    if (!texts) throw std::invalid_argument(picture + ": placeholder {{" + name + "}} without texts");
    auto value = texts->find(name);
    if (value == texts->end()) {
      throw std::invalid_argument(picture + ": no text '" + name + "' in " + language);
    }
    out.append(svg.substr(at, open - at)).append(escapeXml(value->second));
    at = close + 2;
  }
  // Without placeholders this copies the whole input, which is how renderAll recognises a source
  // it can render directly.
  out.append(svg.substr(at));
  return out;
}

}  // namespace tools::art
