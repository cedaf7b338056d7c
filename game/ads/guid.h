#pragma once
// Random identities in the usual text form of a version-4 GUID.
#include <string>

namespace game::ads {

class Guid {
 public:
  // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower-case hex.
  static std::string newText();
};

}  // namespace game::ads
