#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ads/consent/ConsentException.h"
#include "ads/consent/ConsentStatus.h"
#include "ads/core/Task.h"
#include "engine/core/Event.h"
#include "foundation/log/ZanLog.h"

namespace ZantraAds {

// The gate over the player's consent: the stored decision, what the consent-management SDK says is
// required, its consent form, the read-only checks of the consent-framework strings the SDK stores, and
// waiting for the decision.
class ZantraConsentProvider {
  public:
    static constexpr std::string_view IABTCF_PurposeConsents = "IABTCF_PurposeConsents";
    static constexpr std::string_view IABTCF_PurposeLegitimateInterests = "IABTCF_PurposeLegitimateInterests";
    static constexpr std::string_view IABTCF_VendorConsents = "IABTCF_VendorConsents";
    static constexpr std::string_view IABTCF_VendorLegitimateInterests = "IABTCF_VendorLegitimateInterests";
    static constexpr std::string_view IABTCF_PublisherConsent = "IABTCF_PublisherConsent";
    static constexpr std::string_view IABTCF_PublisherLegitimateInterests =
        "IABTCF_PublisherLegitimateInterests";
    // The preference entry (int) of the stored decision.
    static constexpr std::string_view ConsentStatusPrefsKey = "zanAd_userConsent";

    // Raised when a decision is stored, with the stored value.
    static engine::Event<ConsentStatus>& ConsentStatusChanged();
    static const ZantraLog::ZanLog& Logger();

    // The stored number as it stands (Unknown when absent); a number outside the three statuses is passed
    // on as it is, for the caller to reject.
    static ConsentStatus Status();
    // Stores the decision, then raises ConsentStatusChanged.
    static void SetStatus(ConsentStatus status);

    // True unless the SDK reports consent as not required or already obtained.
    static bool IsConsentRequired();

    // Refreshes the consent information and shows the SDK's form when required. Completes with true when
    // the SDK then reports consent obtained or not required; fails with ConsentException on an SDK error.
    // Storing the answer is the caller's business.
    static Task<bool> RequestConsent();

    // Runs the action with (decision is Consented) at once when a decision is stored, otherwise once, at
    // the first stored decision.
    static void DoAfterConsent(std::function<void(bool)> action);

    // True when the 1-based index is 1 or more and the text exists, is long enough and holds '1' there.
    static bool IsBitSet(int nonZeroBasedBitIndex, const std::optional<std::string>& bitString);
    // The purpose bit of the text under purposeString and, when a vendor is given, its bit of the text
    // under vendorString.
    static bool HasConsent(std::string_view purposeString, std::string_view vendorString, int purposeId,
                           std::optional<int> vendorId = std::nullopt);
    static bool HasPurposeConsent(int purposeId, std::optional<int> vendorId = std::nullopt);
    static bool HasLegitimateInterest(int purposeId, std::optional<int> vendorId = std::nullopt);
    static bool HasPublisherConsent(int purposeId);
    static bool HasPublisherLegitimateInterest(int purposeId);
};

}  // namespace ZantraAds
