/*
 * Keeps the player's decision as an integer preference and lets callers wait for it through an
 * event and a table of one-shot waiters, both held in one process-wide state. RequestConsent
 * chains the SDK's refresh and its form and only reports the outcome; waiters are served when a
 * caller passes the decision to SetStatus. The purpose and vendor checks stand apart: they read
 * the consent strings from the platform's preferences and do not look at the stored decision.
 */
#include "ads/consent/ZantraConsentProvider.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/core/ProcessState.h"
#include "engine/prefs/Prefs.h"
#include "platform/ads/ApplicationPreferences.h"
#include "platform/ads/ConsentManagement.h"

namespace ZantraAds {
namespace {
using platform::ConsentInformationStatus;

struct ProviderState {
    engine::Event<ConsentStatus> consentStatusChanged;
    // The one-shot waiters of DoAfterConsent, by number, so that a waiter can find the very delegate it
    // was subscribed as and remove it.
    std::map<std::uint64_t, engine::Delegate<ConsentStatus>> waiters;
    // Counts upwards, so a waiter still in the table does not share its number with a new one.
    std::uint64_t nextWaiter = 0;
    std::unique_ptr<ZantraLog::ZanLog> logger;
};

ProviderState& State() {
    static engine::ProcessLocal<ProviderState> state;
    return *state;
}

bool IsDecision(ConsentStatus status) {
    return status == ConsentStatus::Consented || status == ConsentStatus::Rejected;
}
}  // namespace

engine::Event<ConsentStatus>& ZantraConsentProvider::ConsentStatusChanged() {
    return State().consentStatusChanged;
}

const ZantraLog::ZanLog& ZantraConsentProvider::Logger() {
    auto& s = State();
    if (!s.logger)
        s.logger =
            std::make_unique<ZantraLog::ZanLog>("ZantraConsentProvider", ZantraLog::DebugLevels::Debug);
    return *s.logger;
}

ConsentStatus ZantraConsentProvider::Status() {
    return static_cast<ConsentStatus>(engine::Prefs::GetInt(ConsentStatusPrefsKey, 0));
}

void ZantraConsentProvider::SetStatus(ConsentStatus status) {
    // Stored before the raise, so a handler that calls Status() already reads the new value.
    engine::Prefs::SetInt(ConsentStatusPrefsKey, static_cast<std::int32_t>(status));
    ConsentStatusChanged().Raise(status);
}

bool ZantraConsentProvider::IsConsentRequired() {
    const auto status = platform::ConsentManagement::Get().ConsentStatus();
    return status != ConsentInformationStatus::NotRequired && status != ConsentInformationStatus::Obtained;
}

Task<bool> ZantraConsentProvider::RequestConsent() {
    // Both callbacks capture a copy of the source, because this local is gone if the SDK answers
    // after the method has returned.
    TaskCompletionSource<bool> source;
    Task<bool> task = source.GetTask();
    platform::ConsentRequestParameters parameters;
    parameters.TagForUnderAgeOfConsent = false;
    platform::ConsentManagement::Get().Update(
        parameters, [source](const std::optional<platform::ConsentFormError>& error) mutable {
            if (error) {
                source.TrySetException(
                    std::make_exception_ptr(ConsentException(error->ErrorCode, error->Message)));
                // Ends the chain here: after a failed refresh no form is loaded.
                return;
            }
            platform::ConsentManagement::Get().LoadAndShowConsentFormIfRequired(
                [source](const std::optional<platform::ConsentFormError>& formError) mutable {
                    if (formError) {
                        source.TrySetException(std::make_exception_ptr(
                            ConsentException(formError->ErrorCode, formError->Message)));
                        return;
                    }
                    // The status is read again because a form that closed without an error does
                    // not prove that consent was gathered. Obtained means the player has answered,
                    // not that the answer was yes, so a true result must not be stored as
                    // Consented without a further check.
                    const auto status = platform::ConsentManagement::Get().ConsentStatus();
                    source.TrySetResult(status == ConsentInformationStatus::Obtained ||
                                        status == ConsentInformationStatus::NotRequired);
                });
        });
    return task;
}

void ZantraConsentProvider::DoAfterConsent(std::function<void(bool)> action) {
    if (!action) return;
    const ConsentStatus status = Status();
    if (IsDecision(status)) {
        action(status == ConsentStatus::Consented);
        return;
    }
    // Unknown, or a stored number that is no decision at all: wait for a decision to be stored.
    auto& s = State();
    const std::uint64_t id = s.nextWaiter++;
    auto handler =
        engine::Delegate<ConsentStatus>::Wrap([id, action = std::move(action)](ConsentStatus changed) {
            // SetStatus(Unknown) raises the event too; the waiter then stays subscribed for a
            // later decision.
            if (!IsDecision(changed)) return;
            auto& st = State();
            auto it = st.waiters.find(id);
            // If an earlier handler calls SetStatus during a raise, the inner raise serves this
            // waiter first. The outer raise then reaches it again, finds no entry and must not run
            // the action twice.
            if (it == st.waiters.end()) return;
            // The raise runs over its own snapshot, so dropping our entry does not free this handler.
            engine::Delegate<ConsentStatus> self = std::move(it->second);
            // The entry and the subscription go before the action runs, so an action that stores a
            // decision itself does not trigger this waiter again.
            st.waiters.erase(it);
            st.consentStatusChanged.Unsubscribe(self);
            action(changed == ConsentStatus::Consented);
        });
    s.waiters.emplace(id, handler);
    s.consentStatusChanged.Subscribe(handler);
}

bool ZantraConsentProvider::IsBitSet(int nonZeroBasedBitIndex, const std::optional<std::string>& bitString) {
    // Must come before the cast and the subtraction: a negative index would turn into a huge
    // unsigned one, and 0 would wrap at index - 1. With "101", index 1 gives true, 2 gives false,
    // and 4 is past the end and gives false.
    if (nonZeroBasedBitIndex < 1 || !bitString) return false;
    const auto index = static_cast<std::size_t>(nonZeroBasedBitIndex);
    return bitString->size() >= index && (*bitString)[index - 1] == '1';
}

bool ZantraConsentProvider::HasConsent(std::string_view purposeString, std::string_view vendorString,
                                       int purposeId, std::optional<int> vendorId) {
    auto& preferences = platform::ApplicationPreferences::Get();
    if (!IsBitSet(purposeId, preferences.GetString(std::string(purposeString)))) return false;
    // Without a vendor the purpose bit alone decides, and vendorString is not read; the publisher
    // checks rely on this when they pass an empty key.
    if (!vendorId) return true;
    return IsBitSet(*vendorId, preferences.GetString(std::string(vendorString)));
}

bool ZantraConsentProvider::HasPurposeConsent(int purposeId, std::optional<int> vendorId) {
    return HasConsent(IABTCF_PurposeConsents, IABTCF_VendorConsents, purposeId, vendorId);
}

bool ZantraConsentProvider::HasLegitimateInterest(int purposeId, std::optional<int> vendorId) {
    return HasConsent(IABTCF_PurposeLegitimateInterests, IABTCF_VendorLegitimateInterests, purposeId,
                      vendorId);
}

bool ZantraConsentProvider::HasPublisherConsent(int purposeId) {
    return HasConsent(IABTCF_PublisherConsent, {}, purposeId, std::nullopt);
}

bool ZantraConsentProvider::HasPublisherLegitimateInterest(int purposeId) {
    return HasConsent(IABTCF_PublisherLegitimateInterests, {}, purposeId, std::nullopt);
}

}  // namespace ZantraAds
