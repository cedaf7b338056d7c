#pragma once
// A finished picture download: the address it came from and the decoded picture.
#include <string>

#include "engine/platform/image.h"

namespace game::ads {

struct AdDownload {
  std::string url;
  engine::platform::Image picture;
};

}  // namespace game::ads
