/*
 * Pins how an advert consent decision is stored, announced, requested and read back. A test
 * scripts the platform's consent service or fills the preferences, calls the static provider, then
 * checks stored values, callbacks or task results. Requests finish only as frames run, so
 * RunFrames() has to come between the call and the reading of its result. The provider, the
 * preferences and the platform services are process-wide, so state set in one step of a test is
 * still there in the next.
 */
#include <optional>
#include <string>
#include <vector>

#include "ads/consent/ZantraConsentProvider.h"
#include "engine/prefs/Prefs.h"
#include "foundation/scheduling/CoroutineController.h"
#include "platform/ads/ApplicationPreferences.h"
#include "platform/ads/ConsentManagement.h"
#include "tests/support/EngineFixture.h"

namespace {
using namespace ZantraAds;
using platform::ConsentFormError;
using SdkStatus = platform::ConsentInformationStatus;

// Both accessors return the process-wide instance by reference, so what a test scripts here is
// what the provider meets when it asks the platform.
class ConsentProviderTest : public testsupport::EngineTest {
  protected:
    platform::DefaultConsentManagement& sdk() { return platform::DefaultConsentManagement::Instance(); }
    platform::DefaultApplicationPreferences& appPrefs() {
        return platform::DefaultApplicationPreferences::Instance();
    }
};

// Storing goes through SetStatus(), which writes the number and raises the event even when the
// status has not changed. The repeated Rejected in the table therefore has to appear twice in the
// raised list.
TEST_F(ConsentProviderTest, TheDecisionIsStoredAsItsNumberAndEveryStoreIsAnnounced) {
    std::vector<ConsentStatus> raised;
    ZantraConsentProvider::ConsentStatusChanged() +=
        engine::Delegate<ConsentStatus>::Wrap([&](ConsentStatus s) { raised.push_back(s); });
    EXPECT_EQ(ZantraConsentProvider::Status(), ConsentStatus::Unknown);

    struct Case {
        ConsentStatus status;
        int stored;
    };
    for (const Case& c : {Case{ConsentStatus::Consented, 1}, Case{ConsentStatus::Rejected, -1},
                          Case{ConsentStatus::Rejected, -1}, Case{ConsentStatus::Consented, 1}}) {
        ZantraConsentProvider::SetStatus(c.status);
        // The default of 99 differs from both stored numbers, so a key that was never written
        // cannot pass for 1 or -1.
        EXPECT_EQ(engine::Prefs::GetInt("zanAd_userConsent", 99), c.stored);
        EXPECT_EQ(ZantraConsentProvider::Status(), c.status);
    }
    EXPECT_EQ(raised, (std::vector<ConsentStatus>{ConsentStatus::Consented, ConsentStatus::Rejected,
                                                  ConsentStatus::Rejected, ConsentStatus::Consented}));

    // A number that is no status is handed on as it is, for the caller to reject.
    engine::Prefs::SetInt("zanAd_userConsent", 5);
    EXPECT_EQ(static_cast<int>(ZantraConsentProvider::Status()), 5);
}

TEST_F(ConsentProviderTest, ConsentCountsAsRequiredUnlessTheSdkSaysOtherwise) {
    // Unknown counts as required, so a caller that asks before the service has an answer is told
    // to seek consent. Only NotRequired and Obtained give false.
    const std::vector<std::pair<SdkStatus, bool>> cases = {{SdkStatus::Unknown, true},
                                                           {SdkStatus::NotRequired, false},
                                                           {SdkStatus::Required, true},
                                                           {SdkStatus::Obtained, false}};
    for (auto [status, required] : cases) {
        sdk().ScriptStatus(status);
        EXPECT_EQ(ZantraConsentProvider::IsConsentRequired(), required) << static_cast<int>(status);
    }
}

// A waiting callback listens to the status event and must remove itself after the first real
// decision. If it stayed, a later change of mind would run it a second time.
TEST_F(ConsentProviderTest, DoAfterConsentRunsAtOnceOnAStoredDecisionElseOnceAtTheFirstOne) {
    std::vector<bool> calls;
    auto record = [&](bool consented) { calls.push_back(consented); };

    ZantraConsentProvider::DoAfterConsent(record);
    // The same callable is registered twice and counts as two separate waits, hence two entries
    // after the first decision.
    ZantraConsentProvider::DoAfterConsent(record);
    EXPECT_TRUE(calls.empty());
    ZantraConsentProvider::SetStatus(ConsentStatus::Unknown);  // no decision: keeps waiting
    EXPECT_TRUE(calls.empty());
    ZantraConsentProvider::SetStatus(ConsentStatus::Consented);
    EXPECT_EQ(calls, (std::vector<bool>{true, true}));
    ZantraConsentProvider::SetStatus(ConsentStatus::Rejected);
    EXPECT_EQ(calls.size(), 2u);
    // A count of zero shows that both waits have unsubscribed. The Rejected just before it reached
    // neither, which is why the list stayed at two.
    EXPECT_EQ(ZantraConsentProvider::ConsentStatusChanged().Count(), 0u);

    // Rejected is stored by now, so the callback runs inside this call with false and no event is
    // needed.
    ZantraConsentProvider::DoAfterConsent(record);
    EXPECT_EQ(calls, (std::vector<bool>{true, true, false}));

    // A stored number that is no decision waits like Unknown.
    calls.clear();
    // Writing the preference directly raises no event. The provider meets the 7 only when
    // DoAfterConsent() reads the stored value.
    engine::Prefs::SetInt("zanAd_userConsent", 7);
    ZantraConsentProvider::DoAfterConsent(record);
    EXPECT_TRUE(calls.empty());
    ZantraConsentProvider::SetStatus(ConsentStatus::Rejected);
    EXPECT_EQ(calls, std::vector<bool>{false});
}

// A request first updates the consent information, then asks for the form, which is shown only if
// consent is still required. The task ends in true for NotRequired or Obtained, in false for any
// other final status here, and in a ConsentException if either step reports an error.
TEST_F(ConsentProviderTest, RequestConsentOutcomes) {
    struct Case {
        const char* name;
        SdkStatus afterUpdate;
        // Empty means the form leaves the status as it was, which is how a dismissed form is
        // played.
        std::optional<SdkStatus> afterForm;
        std::optional<ConsentFormError> updateError, formError;
        std::optional<bool> result;  // none: fails with ConsentException
        int errorCode = 0;
        std::size_t formsShown = 0;
    };
    // In the first row the update gives Required, the form is shown once and moves the status to
    // Obtained, so the result is true. In the second the form is also shown, but the status stays
    // Required and the result is false.
    const std::vector<Case> cases = {
        {"obtained through the form", SdkStatus::Required, SdkStatus::Obtained, {}, {}, true, 0, 1},
        {"form dismissed, still required", SdkStatus::Required, std::nullopt, {}, {}, false, 0, 1},
        {"not required", SdkStatus::NotRequired, {}, {}, {}, true, 0, 0},
        {"already obtained", SdkStatus::Obtained, {}, {}, {}, true, 0, 0},
        {"status unknown after the update", SdkStatus::Unknown, {}, {}, {}, false, 0, 0},
        {"update error", SdkStatus::Required, {}, ConsentFormError{3, "offline"}, {}, std::nullopt, 3, 0},
        {"form error", SdkStatus::Required, {}, {}, ConsentFormError{7, "no form"}, std::nullopt, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are expected per case, such as exactly one update, so what the previous
        // case recorded has to be gone. The reset comes before the scripting, which would
        // otherwise be lost with it.
        engine::Engine::ResetProcessState();
        engine::Log::SetCapture(true);
        sdk().ScriptStatusAfterUpdate(c.afterUpdate);
        sdk().ScriptStatusAfterForm(c.afterForm);
        sdk().ScriptUpdateError(c.updateError);
        sdk().ScriptFormError(c.formError);

        Task<bool> task = ZantraConsentProvider::RequestConsent();
        // The call only starts the work. A task already complete here would mean the caller got
        // its answer without a frame passing.
        EXPECT_FALSE(task.IsCompleted());
        RunFrames(3);
        ASSERT_TRUE(task.IsCompleted());
        ASSERT_EQ(sdk().Updates().size(), 1u);
        EXPECT_FALSE(sdk().Updates()[0].TagForUnderAgeOfConsent);
        EXPECT_EQ(sdk().FormShownCount(), c.formsShown);
        // The form is requested even when the status does not call for it, as in the "not
        // required" row, where one request goes with no form shown. Only a failed update stops the
        // flow before this step.
        EXPECT_EQ(sdk().FormRequestCount(), c.updateError ? 0u : 1u);
        if (c.result) {
            ASSERT_FALSE(task.IsFaulted());
            EXPECT_EQ(task.Result(), *c.result);
        } else {
            ASSERT_TRUE(task.IsFaulted());
            try {
                task.Result();
                // Reached only if Result() returns a value on a faulted task, where it has to
                // rethrow the stored exception.
                FAIL();
            } catch (const ConsentException& e) {
                EXPECT_EQ(e.Code(), c.errorCode);
                // A row without a result carries exactly one of the two errors, so formError holds
                // a value whenever updateError is empty. For the update error the full text is "A
                // consent error occurred with code 3 and message: offline".
                const auto& error = c.updateError ? *c.updateError : *c.formError;
                EXPECT_EQ(std::string(e.what()), "A consent error occurred with code " +
                                                     std::to_string(c.errorCode) +
                                                     " and message: " + error.Message);
            }
        }
        // The answer is the caller's to store.
        EXPECT_FALSE(engine::Prefs::HasKey("zanAd_userConsent"));
    }
}

TEST_F(ConsentProviderTest, AWaitingRoutineGoesOnOnceTheConsentTaskCompletes) {
    sdk().ScriptStatusAfterUpdate(SdkStatus::NotRequired);
    Task<bool> task = ZantraConsentProvider::RequestConsent();
    std::optional<bool> awaited;
    // The task and the output pointer are passed as parameters because a coroutine copies its
    // parameters into its own frame. Captures would stay in the lambda object and be reached
    // through it at each resumption.
    auto waiter = [](Task<bool> t, std::optional<bool>* out) -> engine::Routine {
        engine::Wait done = t.Wait();
        co_await std::move(done);
        *out = t.Result();
    };
    ZantraCoroutine::CoroutineController::StartCoroutine(waiter(task, &awaited), std::string("consentWait"));
    RunFrames(1);
    // One frame is too few for the request to finish, so the routine is still suspended and has
    // written nothing.
    EXPECT_FALSE(awaited);
    std::vector<bool> continued;
    task.ContinueWith([&](const Task<bool>& t) { continued.push_back(t.Result()); });
    // Result() does not block for an answer: on a task that is still running it throws
    // std::logic_error. Read it after completion, or inside a continuation.
    EXPECT_THROW(task.Result(), std::logic_error);
    RunFrames(3);
    EXPECT_EQ(awaited, std::optional<bool>(true));
    EXPECT_EQ(continued, std::vector<bool>{true});
    // On a completed task the continuation runs within ContinueWith() itself. It stores the
    // negated result, so the false that follows tells it apart from the first one.
    task.ContinueWith([&](const Task<bool>& t) { continued.push_back(!t.Result()); });
    EXPECT_EQ(continued, (std::vector<bool>{true, false}));
}

// Positions in a consent string count from 1, and only the character '1' grants. Everything else
// reads as not granted: a missing or empty string, an index below 1, one past the end, or another
// character.
TEST_F(ConsentProviderTest, ConsentStringBits) {
    struct BitCase {
        int index;
        std::optional<std::string> text;
        bool set;
    };
    for (const BitCase& c : {BitCase{1, "1", true}, BitCase{1, "0", false}, BitCase{2, "1", false},
                             BitCase{0, "1", false}, BitCase{-1, "1", false}, BitCase{1, std::nullopt, false},
                             BitCase{1, "", false}, BitCase{3, "001", true}, BitCase{2, "1x1", false}})
        EXPECT_EQ(ZantraConsentProvider::IsBitSet(c.index, c.text), c.set)
            << c.index << " " << c.text.value_or("<none>");

    appPrefs().SetString("IABTCF_PurposeConsents", "1011");
    struct Case {
        int purpose;
        std::optional<int> vendor;
        bool consent;
    };
    // In "1011" purposes 1, 3 and 4 are granted, 2 is refused and 5 lies past the end. The last
    // case fails although purpose 1 is granted, because a vendor is asked for and no vendor string
    // is stored yet.
    for (const Case& c : {Case{2, {}, false}, Case{3, {}, true}, Case{0, {}, false}, Case{5, {}, false},
                          Case{1, {}, true}, Case{1, 3, false}})
        EXPECT_EQ(ZantraConsentProvider::HasPurposeConsent(c.purpose, c.vendor), c.consent) << c.purpose;

    appPrefs().SetString("IABTCF_PurposeConsents", "1");
    // The vendor is looked up by the same counting: "001" grants vendor 3 and refuses 2. Shortened
    // to "01", it no longer reaches vendor 3, which then counts as refused.
    appPrefs().SetString("IABTCF_VendorConsents", "001");
    EXPECT_TRUE(ZantraConsentProvider::HasPurposeConsent(1, 3));
    EXPECT_FALSE(ZantraConsentProvider::HasPurposeConsent(1, 2));
    appPrefs().SetString("IABTCF_VendorConsents", "01");
    EXPECT_FALSE(ZantraConsentProvider::HasPurposeConsent(1, 3));

    // Each check reads its own strings.
    EXPECT_FALSE(ZantraConsentProvider::HasLegitimateInterest(1));
    appPrefs().SetString("IABTCF_PurposeLegitimateInterests", "01");
    appPrefs().SetString("IABTCF_VendorLegitimateInterests", "1");
    EXPECT_TRUE(ZantraConsentProvider::HasLegitimateInterest(2, 1));
    // The purpose consent string still grants purpose 1 at this point, so a true here would mean
    // the publisher check had read the wrong string.
    EXPECT_FALSE(ZantraConsentProvider::HasPublisherConsent(1));
    appPrefs().SetString("IABTCF_PublisherConsent", "1");
    appPrefs().SetString("IABTCF_PublisherLegitimateInterests", "01");
    EXPECT_TRUE(ZantraConsentProvider::HasPublisherConsent(1));
    // The publisher consent "1" and the publisher interest "01" differ at both positions, so
    // mixing up the two keys would fail here or on the next line.
    EXPECT_FALSE(ZantraConsentProvider::HasPublisherLegitimateInterest(1));
    EXPECT_TRUE(ZantraConsentProvider::HasPublisherLegitimateInterest(2));
}

}  // namespace
