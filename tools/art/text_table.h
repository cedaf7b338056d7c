#pragma once
// The texts that pictures with language variants carry (content/art/texts.json): per picture
// and language, the values of the {{name}} placeholders in its SVG source.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tools::art {

class TextTable {
 public:
  // {"pictures": {"UI/Cards/card_collected": {"EN": {"title": "..."}, "DE": {...}}}}.
  // Throws with the reason on malformed content.
  static TextTable parse(std::string_view json);
  static TextTable load(const std::filesystem::path& file);

  // The languages of a picture (its stem, "UI/Cards/card_collected"); empty when it has none.
  std::vector<std::string> languagesOf(const std::string& picture) const;

  // The SVG text with every {{name}} replaced by the picture's text in `language`, escaped
  // for XML. With an empty language the text must hold no placeholder. Throws
  // std::invalid_argument on an unknown picture, language or name, or an unclosed "{{".
  std::string fill(std::string_view svg, const std::string& picture, const std::string& language) const;

 private:
  using Texts = std::map<std::string, std::string>;
  std::map<std::string, std::map<std::string, Texts>> pictures_;
};

}  // namespace tools::art
