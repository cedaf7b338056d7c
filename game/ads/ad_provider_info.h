#pragma once
// One ad technology provider that applies to the user's location, with its privacy policy.
#include <string>
#include <string_view>
#include <vector>

namespace game::ads {

class AdProviderInfo {
 public:
  std::string Id;
  std::string Name;
  std::string PrivacyPolicyUrl;

  AdProviderInfo() = default;
  AdProviderInfo(std::string id, std::string name, std::string privacyPolicyUrl);

  // One provider a line, "id|name|url"; lines of fewer pieces are skipped, extra pieces ignored.
  static std::vector<AdProviderInfo> Parse(std::string_view info);
  // "id|name|url", the form Parse reads.
  std::string toString() const;

  bool operator==(const AdProviderInfo&) const = default;
};

}  // namespace game::ads
