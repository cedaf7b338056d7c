/*
 * Sends usage reports and keeps the consent flag. A report is an address with its facts in the
 * query string, handed to a BackgroundRequest that removes itself, so callers neither wait nor
 * learn the outcome.
 */
#include "game/data/io.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "game/data/background_request.h"

namespace game::data {
namespace {

using engine::core::Log;
using engine::platform::PreferenceStore;

constexpr std::string_view kConsentKey = "sysConsent";

// Whole numbers in the query strings are plain decimal digits, whatever the locale.
std::string decimal(int32_t value) {
  // The longest value, -2147483648, takes 11 characters, so the buffer always suffices.
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

}  // namespace

void IO::LogLevelStatus(std::string_view logStatsUrl, LevelLogState state) {
  // Comes before the empty check, so a base set for the run also sends reports whose sender has no
  // address.
  if (!reportBase_.empty()) logStatsUrl = reportBase_;
  if (logStatsUrl.empty()) return;
  // Car 2, theme 1 and mission 10 give c=2, w=1 and l=10.
  std::string url = std::string(logStatsUrl) + "?t=l&g=kf7m&c=" + decimal(State::LoadCar()) +
                    "&w=" + decimal(State::LoadTheme()) + "&l=" + decimal(State::LoadMission()) +
                    "&s=" + std::string(levelLogStateName(state));
  BackgroundRequest::Create(std::move(url));
}

void IO::LogActionCall(std::string_view logStatsUrl, ActionName actionCall) {
  if (!reportBase_.empty()) logStatsUrl = reportBase_;
  if (logStatsUrl.empty()) return;
  BackgroundRequest::Create(std::string(logStatsUrl) + "?t=a&g=kf7m&a=" + decimal(static_cast<int32_t>(actionCall)));
}

bool IO::PolicyConsented() {
  bool consented = PreferenceStore::current().hasKey(kConsentKey);
  Log::info(std::string("[PolicyConsent]: Request: State<") + (consented ? "Accepted>" : "Required>"));
  return consented;
}

void IO::setPolicyConsented(bool value) {
  PreferenceStore& store = PreferenceStore::current();
  if (value) {
    Log::info("[PolicyConsent]: Consent given and stored on device.");
    // The stored 0 carries no meaning: PolicyConsented() looks only for the key, which is why
    // revoking deletes it.
    store.setInt(kConsentKey, 0);
  } else if (store.hasKey(kConsentKey)) {
    Log::info("[PolicyConsent]: Consent revoked and removed from device!");
    store.deleteKey(kConsentKey);
  } else {
    Log::info("[PolicyConsent]: Try to revoke consent but there is no consent stored on this device!");
  }
}

// The report base is not emptied here.
void IO::resetCaches() {
  Settings::resetCaches();
  State::resetCaches();
  actorPosition_ = engine::core::Vector3{};
}

}  // namespace game::data
