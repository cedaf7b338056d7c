#pragma once
// The file cache of promotion pictures in the data folder: one JPEG per promotion, named by its
// 5-character tag ("ab12c.jpg": four characters name the promotion, the fifth its version), so
// that a newer version replaces the older file. Tags come from a server's file names, so only
// exactly 5 letters or digits ever become a file name.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/image.h"
#include "game/ads/ad_download.h"

namespace game::ads {

class AdCache {
 public:
  // The cached picture of the promotion the address names, or an empty 2 x 2 picture when there
  // is none usable (missing, unreadable, 100 px wide or narrower).
  static engine::platform::Image FromAdCache(std::string_view url);
  // Stores a finished download; failures are logged, never raised.
  static void ToAdCache(const AdDownload& download);

  // The part after the last "/" without every "qxha_" and ".jpg", or empty when it lacks either.
  static std::string urlToFileTag(std::string_view url);
  // The picture of a cached tag, or an empty 2 x 2 picture. Throws std::runtime_error when the
  // file exists but cannot be read or decoded.
  static engine::platform::Image fromPhysicalCache(std::string_view tag);
  // Writes the download under its tag, replacing an older version of the same promotion. Throws
  // std::runtime_error when the picture cannot be encoded or written.
  static void toPhysicalCache(const AdDownload& download);

  // Exactly 5 characters, each a letter or digit of ASCII.
  static bool isValidTag(std::string_view tag);

  static constexpr int kMinCachedWidth = 100;      // narrower cached pictures are not used
  static constexpr int kMinNewPictureSides = 300;  // width + height of a new promotion to store
  static constexpr size_t kMaxFileBytes = 409600;  // larger encodings are not stored

 private:
  static engine::platform::Image emptyPicture() { return engine::platform::Image(2, 2); }
  // The data folder when it exists and the tag may become a file name in it.
  static bool usable(std::string_view tag, std::filesystem::path& folder);
};

}  // namespace game::ads
