#pragma once
// Picks the text of a language among the four the game's texts are written in: German, French
// or Russian when that text is filled in, English for every other language and for an empty one.
#include <string>
#include <string_view>

namespace game::data {

struct LanguageText {
  static const std::string& pick(std::string_view language, const std::string& english, const std::string& german,
                                 const std::string& french, const std::string& russian) {
    const std::string* chosen = &english;
    if (language == "German") chosen = &german;
    if (language == "French") chosen = &french;
    if (language == "Russian") chosen = &russian;
    return chosen->empty() ? english : *chosen;
  }
};

}  // namespace game::data
