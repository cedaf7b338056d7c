/*
 * Keeps downloaded promotion pictures on disk and hands them back by address. Both directions turn
 * the address into a tag with urlToFileTag and pass it through usable, which also finds the
 * folder. Reading then decodes the tag's file, while writing first scans the folder for the same
 * promotion and skips, replaces or adds a file. The two Physical methods throw on failure;
 * FromAdCache and ToAdCache wrap them and log instead.
 */
#include "game/ads/ad_cache.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/platform/device_services.h"
#include "engine/platform/files.h"

namespace game::ads {
namespace {

namespace fs = std::filesystem;
using engine::platform::Image;

// `part` must not be empty: an empty one is found at every position and the loop would not end.
void removeAll(std::string& text, std::string_view part) {
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

// What the folder holds of the tag's promotion.
struct CacheScan {
  bool alreadyCached = false;
  // A file with the same first four characters and another fifth one. The versions are not
  // ordered: for the tag "ab12c" both "ab12b.jpg" and "ab12d.jpg" count as older.
  std::optional<fs::path> olderVersion;
};

// Only files of the cache's own form ("<tag>.jpg") are looked at: any other picture in the data
// folder is left alone, whatever its name ends with.
CacheScan scanFolder(const fs::path& folder, std::string_view tag) {
  CacheScan scan;
  auto files = engine::platform::listFiles(folder, ".jpg");
  if (!files) throw std::runtime_error(files.error());
  for (const fs::path& file : files.value()) {
    const std::string name = file.filename().string();
    // Cuts the four characters of ".jpg"; the min keeps the length from wrapping below zero for a
    // shorter name.
    const std::string stem = name.substr(0, name.size() - std::min<size_t>(name.size(), 4));
    if (name != stem + ".jpg" || !AdCache::isValidTag(stem) || stem.compare(0, 4, tag.substr(0, 4)) != 0) continue;
    if (stem == tag) {
      scan.alreadyCached = true;
    } else {
      scan.olderVersion = file;
    }
    // The first match ends the scan, which relies on a promotion having a single file.
    return scan;
  }
  return scan;
}

void check(const engine::core::Status& status) {
  if (!status) throw std::runtime_error(status.error());
}

}  // namespace

bool AdCache::isValidTag(std::string_view tag) {
  return tag.size() == 5 &&
         std::all_of(tag.begin(), tag.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool AdCache::usable(std::string_view tag, fs::path& folder) {
  // Silent, because urlToFileTag returns an empty tag for addresses that are not promotion
  // pictures; the warning below is for tags of the right length with other characters.
  if (tag.size() != 5) return false;
  if (!isValidTag(tag)) {
    engine::core::Log::warning("[AdCache]: ignored the picture name '" + std::string(tag) +
                               "': only letters and digits may name a cache file");
    return false;
  }
  folder = engine::platform::DeviceServices::current().dataFolder();
  std::error_code ec;
  return !folder.empty() && fs::is_directory(folder, ec);
}

std::string AdCache::urlToFileTag(std::string_view url) {
  size_t slash = url.rfind('/');
  std::string name(slash == std::string_view::npos ? url : url.substr(slash + 1));
  // For example ".../qxha_ab12c.jpg" gives "ab12c". With "?v=2" at the end the result is
  // "ab12c?v=2", which usable then turns down for its length.
  if (name.find("qxha_") == std::string::npos || name.find(".jpg") == std::string::npos) return {};
  removeAll(name, "qxha_");
  removeAll(name, ".jpg");
  return name;
}

Image AdCache::fromPhysicalCache(std::string_view tag) {
  Image picture = emptyPicture();
  fs::path folder;
  if (!usable(tag, folder)) return picture;
  fs::path file = folder / (std::string(tag) + ".jpg");
  std::error_code ec;
  if (!fs::exists(file, ec)) return picture;
  auto decoded = Image::readFile(file);
  if (!decoded) throw std::runtime_error(decoded.error());
  return std::move(decoded).value();
}

Image AdCache::FromAdCache(std::string_view url) {
  Image picture = emptyPicture();
  try {
    picture = fromPhysicalCache(urlToFileTag(url));
  } catch (const std::exception& e) {
    engine::core::Log::error(std::string("[AdCache]: Catched fromPhysicalCache() error:+\n<ex> ") + e.what() + " </ex>");
    picture = emptyPicture();
  }
  // Also catches the 2 x 2 placeholder; 101 px is the narrowest picture that passes.
  if (picture.width() <= kMinCachedWidth) return emptyPicture();
  return picture;
}

void AdCache::ToAdCache(const AdDownload& download) {
  try {
    toPhysicalCache(download);
  } catch (const std::exception& e) {
    engine::core::Log::error(std::string("[AdCache]: Catched toPhysicalCache() error:+\n<ex> ") + e.what() + " </ex>");
  }
}

void AdCache::toPhysicalCache(const AdDownload& download) {
  std::string tag = urlToFileTag(download.url);
  fs::path folder;
  if (!usable(tag, folder)) return;
  CacheScan scan = scanFolder(folder, tag);
  if (scan.alreadyCached) return;
  const Image& picture = download.picture;
  // The size limit holds for new promotions alone: 150 x 149 (299) is dropped and 150 x 150 (300)
  // is stored, while a replacement may be smaller.
  if (!scan.olderVersion && picture.width() + picture.height() < kMinNewPictureSides) return;
  auto bytes = picture.encodeJpeg(100);
  if (!bytes) throw std::runtime_error(bytes.error());
  // An encoding of exactly 409600 bytes is turned down too. Returning before any write leaves an
  // older version's file as it was.
  if (bytes.value().size() >= kMaxFileBytes) return;
  fs::path target = folder / (tag + ".jpg");
  if (scan.olderVersion) {
    // The older version's file takes the new picture, then its new name: one promotion never
    // has two files.
    check(engine::platform::writeFileAtomic(*scan.olderVersion, bytes.value()));
    std::error_code ec;
    // If this fails, the new picture stays under the old name, and a later store of this tag finds
    // that file as the older version and tries again.
    fs::rename(*scan.olderVersion, target, ec);
    if (ec) throw std::runtime_error("cannot rename " + scan.olderVersion->string() + ": " + ec.message());
  } else {
    check(engine::platform::writeFileAtomic(target, bytes.value()));
  }
}

}  // namespace game::ads
