#pragma once
// Small texts shared by the ad components.
#include <charconv>
#include <string>

namespace game::ads {

class AdText {
 public:
  static std::string personalization(bool isPersonalized) {
    return isPersonalized ? "personalized" : "non-personalized";
  }
  // The shortest text that reads back as `value`: 60 -> "60", 2.5 -> "2.5".
  static std::string number(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
  }
};

}  // namespace game::ads
