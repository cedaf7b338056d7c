#pragma once
// The merge rule of each preference key, for runs that share one data folder: progress only
// grows (a rank with the difficulty it was reached at, car announcements, secret cards), while
// settings and the selection go to the last writer.
#include <string_view>

#include "engine/platform/preference_store.h"

namespace game::data {

class PreferenceMerge {
 public:
  static engine::platform::MergeRule ruleFor(std::string_view key);
};

}  // namespace game::data
