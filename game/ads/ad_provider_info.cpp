/*
 * Converts between provider records and their text form, cutting the text first into lines and
 * then into pieces.
 */
#include "game/ads/ad_provider_info.h"

namespace game::ads {
namespace {

// The results are views into `text` and last no longer than its characters. Empty pieces are kept:
// "a||b" gives "a", "" and "b".
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

}  // namespace

AdProviderInfo::AdProviderInfo(std::string id, std::string name, std::string privacyPolicyUrl)
    : Id(std::move(id)), Name(std::move(name)), PrivacyPolicyUrl(std::move(privacyPolicyUrl)) {}

std::vector<AdProviderInfo> AdProviderInfo::Parse(std::string_view info) {
  std::vector<AdProviderInfo> out;
  if (info.empty()) return out;
  for (std::string_view line : split(info, '\n')) {
    // Text ending in a newline gives an empty last piece, which is dropped here.
    if (line.empty()) continue;
    std::vector<std::string_view> pieces = split(line, '|');
    if (pieces.size() < 3) continue;
    // Copies the pieces, so the records do not depend on the caller's buffer.
    out.emplace_back(std::string(pieces[0]), std::string(pieces[1]), std::string(pieces[2]));
  }
  return out;
}

std::string AdProviderInfo::toString() const { return Id + "|" + Name + "|" + PrivacyPolicyUrl; }

}  // namespace game::ads
