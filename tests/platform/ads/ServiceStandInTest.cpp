/*
 * Scripts the default consent, preferences, social ad and store review services and checks what
 * callers then see. A test sets the wanted outcome on the Instance() object and calls the service
 * there or through the interface's Get(), which reaches the same state. Consent and review
 * operations answer through a callback or an operation object once a frame runs, so RunFrames has
 * to come between the call and the check. Preferences and social settings take effect within the
 * call and keep a record that is read back afterwards.
 */
#include <string>
#include <vector>

#include "platform/ads/ApplicationPreferences.h"
#include "platform/ads/ConsentManagement.h"
#include "platform/ads/SocialAdSettings.h"
#include "platform/ads/StoreReview.h"
#include "tests/support/EngineFixture.h"

namespace {
using platform::ConsentFormError;
using platform::ConsentInformationStatus;

class ServiceStandInTest : public testsupport::EngineTest {};

TEST_F(ServiceStandInTest, ConsentFormShowsOnlyWhenRequiredAndLeavesTheScriptedAnswer) {
    auto& consent = platform::DefaultConsentManagement::Instance();
    consent.ScriptStatusAfterUpdate(ConsentInformationStatus::Required);
    consent.ScriptStatusAfterForm(ConsentInformationStatus::Obtained);
    std::vector<std::string> steps;
    consent.Update(
        {false}, [&](const std::optional<ConsentFormError>& e) { steps.push_back(e ? "error" : "updated"); });
    // Update only queues its callback. Code that relied on the answer right after the call would
    // run too early.
    EXPECT_TRUE(steps.empty());
    RunFrames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"updated"}));
    EXPECT_EQ(consent.ConsentStatus(), ConsentInformationStatus::Required);
    consent.LoadAndShowConsentFormIfRequired(
        [&](const std::optional<ConsentFormError>& e) { steps.push_back(e ? "error" : "dismissed"); });
    RunFrames(1);
    EXPECT_EQ(steps.back(), "dismissed");
    EXPECT_EQ(consent.ConsentStatus(), ConsentInformationStatus::Obtained);
    EXPECT_EQ(consent.FormShownCount(), 1u);

    // Not required: no form, the status stays.
    consent.LoadAndShowConsentFormIfRequired(
        [&](const std::optional<ConsentFormError>&) { steps.push_back("again"); });
    RunFrames(1);
    // The status is already Obtained, so this second call counts as a request (2) while the number
    // of forms shown stays at 1.
    EXPECT_EQ(consent.FormShownCount(), 1u);
    EXPECT_EQ(consent.FormRequestCount(), 2u);

    // From here an update hands its callback the scripted error instead of the empty optional that
    // means success.
    consent.ScriptUpdateError(ConsentFormError{3, "offline"});
    std::optional<ConsentFormError> error;
    consent.Update({false}, [&](const std::optional<ConsentFormError>& e) { error = e; });
    RunFrames(1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorCode, 3);
    EXPECT_EQ(error->Message, "offline");
}

TEST_F(ServiceStandInTest, ApplicationPreferencesTellAbsentFromEmpty) {
    auto& prefs = platform::DefaultApplicationPreferences::Instance();
    prefs.SetString("a", "");
    // A stored empty string comes back as an optional holding "", which keeps it distinct from a
    // key that was not set or was deleted.
    EXPECT_EQ(platform::ApplicationPreferences::Get().GetString("a"), std::optional<std::string>(""));
    EXPECT_EQ(platform::ApplicationPreferences::Get().GetString("b"), std::nullopt);
    prefs.DeleteKey("a");
    EXPECT_EQ(platform::ApplicationPreferences::Get().GetString("a"), std::nullopt);
    // The three GetString calls are counted, including the two that found nothing; SetString and
    // DeleteKey add no read.
    EXPECT_EQ(prefs.Reads().size(), 3u);
}

TEST_F(ServiceStandInTest, SocialSettingsRecordCallsAndFailWhenScripted) {
    auto& social = platform::DefaultSocialAdSettings::Instance();
    platform::SocialAdSettings::Get().SetDataProcessingOptions({});
    social.ScriptFailure("bridge down");
    EXPECT_THROW(platform::SocialAdSettings::Get().SetDataProcessingOptions({"LDU"}, 1, 1000),
                 platform::NativeCallError);
    // The call that threw is recorded with its arguments as well, so a failure does not hide what
    // was passed.
    ASSERT_EQ(social.DataProcessingCalls().size(), 2u);
    EXPECT_TRUE(social.DataProcessingCalls()[0].Options.empty());
    EXPECT_FALSE(social.DataProcessingCalls()[0].Country);
    EXPECT_EQ(social.DataProcessingCalls()[1].State, 1000);
}

TEST_F(ServiceStandInTest, ReviewFlowAnswersNextFrameOrWhenReleased) {
    auto& review = platform::DefaultStoreReview::Instance();
    auto request = platform::StoreReview::Get().RequestReviewFlow();
    EXPECT_FALSE(request->IsDone());
    RunFrames(1);
    ASSERT_TRUE(request->IsSuccessful());
    // Result is dereferenced below, so the test has to stop here if it is empty.
    ASSERT_TRUE(request->Result());

    // While operations are held, frames do not finish them; CompletePending does so at once,
    // without a frame.
    review.HoldOperations(true);
    auto launch = review.LaunchReviewFlow(*request->Result());
    // This info did not come from a review request. Its refusal is held back just like a success,
    // which is why two operations are pending.
    auto forged = review.LaunchReviewFlow(platform::ReviewInfo{999});
    RunFrames(3);
    EXPECT_FALSE(launch->IsDone());
    EXPECT_EQ(review.CompletePending(), 2u);
    EXPECT_TRUE(launch->IsSuccessful());
    EXPECT_EQ(forged->Error(), platform::ReviewErrorCode::InvalidReviewInfo);

    review.HoldOperations(false);
    review.ScriptRequestError(platform::ReviewErrorCode::ServiceUnavailable);
    auto failed = review.RequestReviewFlow();
    RunFrames(1);
    EXPECT_TRUE(failed->IsDone());
    EXPECT_FALSE(failed->IsSuccessful());
    EXPECT_FALSE(failed->Result());
    // Counts the first request and the failed one; the two launches are not included.
    EXPECT_EQ(review.RequestCount(), 2u);
}

}  // namespace
