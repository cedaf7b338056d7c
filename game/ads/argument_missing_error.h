#pragma once
// Raised by the plug-in bridge when a required argument is missing; names the argument.
#include <stdexcept>
#include <string>

namespace game::ads {

class ArgumentMissingError : public std::invalid_argument {
 public:
  explicit ArgumentMissingError(std::string paramName)
      : std::invalid_argument("Argument missing: " + paramName), paramName_(std::move(paramName)) {}

  const std::string& paramName() const { return paramName_; }

 private:
  std::string paramName_;
};

}  // namespace game::ads
