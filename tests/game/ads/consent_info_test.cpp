// Consent records: the provider text, what a consent state allows, and how it is explained.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ads/ad_consent_info.h"
#include "game/ads/ad_provider_info.h"
#include "game/ads/consent_summary.h"

namespace {

using game::ads::AdConsentInfo;
using game::ads::AdProviderInfo;
using game::ads::ConsentSummary;
using ::testing::ElementsAre;

// The rule is a minimum, not an exact count: shorter lines are skipped without an error and
// surplus pieces are ignored.
TEST(AdProviderInfoTest, ParseKeepsLinesOfAtLeastThreePiecesInOrder) {
  // Four lines go in: the first has three pieces, the second is empty, the third has two, and the
  // fourth has four. The first and fourth survive, the latter without "extra".
  auto providers = AdProviderInfo::Parse("1|First|https://one\n\n2|Two pieces\n4|Fourth|https://four|extra");
  EXPECT_THAT(providers, ElementsAre(AdProviderInfo("1", "First", "https://one"), AdProviderInfo("4", "Fourth", "https://four")));
  EXPECT_EQ(providers[1].toString(), "4|Fourth|https://four");
  EXPECT_TRUE(AdProviderInfo::Parse("").empty());
  EXPECT_EQ(AdProviderInfo::Parse(providers[0].toString()), std::vector<AdProviderInfo>{providers[0]})
      << "the text form is what Parse reads";
}

// Each row sets the four flags in the order consented, accepted personalized, under age, location
// requires consent, and lists the three answers expected from them.
TEST(AdConsentInfoTest, PersonalizedAdsAndTheNeedForConsent) {
  struct Case {
    const char* name;
    AdConsentInfo info;
    // Being under age forbids personalized ads even with full consent, as the second row shows.
    // Without consent they are allowed where the location does not require it.
    bool mayPersonalize;
    bool necessary;      // IsConsentNecessary(false)
    // The argument true waives the location condition, so the first row changes from false to
    // true. It does not override an earlier answer or being under age.
    bool necessaryAnyway;  // IsConsentNecessary(true)
  };
  const Case cases[] = {
      {"not consented, no requirement", {false, false, false, false, {}}, true, false, true},
      {"consented to personalized, under age", {true, true, true, true, {}}, false, false, false},
      {"consented to personalized", {true, true, false, true, {}}, true, false, false},
      {"consented to non-personalized", {true, false, false, false, {}}, false, false, false},
      {"not consented in the EEA", {false, false, false, true, {}}, false, true, true},
      {"under age in the EEA, not consented", {false, false, true, true, {}}, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.info.MayShowPersonalizedAds(), c.mayPersonalize) << c.name;
    EXPECT_EQ(c.info.IsConsentNecessary(false), c.necessary) << c.name;
    EXPECT_EQ(c.info.IsConsentNecessary(true), c.necessaryAnyway) << c.name;
  }
  // The placeholder takes the cautious side: consent is required and none has been given.
  EXPECT_TRUE(AdConsentInfo::Dummy.UserLocationRequiresConsent);
  EXPECT_FALSE(AdConsentInfo::Dummy.HasConsented || AdConsentInfo::Dummy.HasAcceptedPersonalizedAds ||
               AdConsentInfo::Dummy.IsUnderAgeOfConsent);
  EXPECT_TRUE(AdConsentInfo::Dummy.AdProvidersForUsersLocation.empty());
}

// The slots are sentence parts in a fixed order: consent, personalization, age, location, and the
// kind of ads that results.
TEST(ConsentSummaryTest, SlotsFollowTheFlags) {
  auto fresh = ConsentSummary::slots({false, false, false, true, {}});
  EXPECT_THAT(fresh, ElementsAre("You have not yet consented.", "You did not opt for personalized ads yet.",
                                 "We assume you are old enough to consent.",
                                 "You need to give your consent for use of any personal data.", "non-personalized"));
  // Under age and without a location rule, the opposite of the record above in the first, third
  // and fourth slots.
  auto answered = ConsentSummary::slots({true, false, true, false, {}});
  EXPECT_EQ(answered[0], "You consented before.");
  EXPECT_EQ(answered[1], "You selected non-personalized ads.");
  EXPECT_EQ(answered[2], "By our information you are under age and hence we must ignore your consent.");
  EXPECT_EQ(answered[3],
            "You are based in a country without regulation of your privacy and use of your personal data does not "
            "require consent.");
  EXPECT_EQ(ConsentSummary::slots({true, true, false, true, {}})[1], "You selected personalized ads.");
  // The first four slots become bullet lines and the fifth is set into the closing sentence.
  EXPECT_EQ(ConsentSummary::logText({true, true, false, true, {}}),
            "Current ad consent information: \n- You consented before.\n- You selected personalized ads.\n- We assume "
            "you are old enough to consent.\n- You need to give your consent for use of any personal data.\nThe ads we "
            "will display will be personalized.");
}

}  // namespace
