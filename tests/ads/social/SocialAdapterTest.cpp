/*
 * Runs the Facebook controller against the scripted social SDK and compares the SDK's recorded
 * calls with the expected order. Initialisation is answered through a callback on a later frame,
 * so the tests look at the record before and after running frames. The hide callback is judged by
 * the engine's time scale, and the authorisation handler is driven by raising the shared static
 * status event by hand.
 */
#include <string>
#include <vector>

#include "ads/social/ZanFacebookController.h"
#include "backend/identity/ZanGmIDFAController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/social/SocialSdk.h"
#include "tests/support/EngineFixture.h"

namespace {
using ZantraAds::ZanFacebookController;
using ZantraGM::IDFAAuthorizationStatus;
using ZantraGM::ZanGmIDFAController;

class SocialAdapterTest : public testsupport::EngineTest {
  protected:
    platform::DefaultSocialSdk& sdk() { return platform::DefaultSocialSdk::Instance(); }
    // Compared as a whole list, so a missing, extra or reordered call fails the test.
    const std::vector<std::string> kGoOn = {"SetDataProcessingOptions", "SetAdvertiserTrackingEnabled(true)",
                                            "ActivateApp"};
};

TEST_F(SocialAdapterTest, AfterInitialisingTheOptionsTrackingAndActivationFollowInOrder) {
    ZanFacebookController::Initialize();
    EXPECT_EQ(sdk().Calls(), std::vector<std::string>{"Init"});
    // The SDK's answer arrives with this frame; before it the record holds nothing but Init.
    RunFrames(1);
    std::vector<std::string> expected = {"Init"};
    expected.insert(expected.end(), kGoOn.begin(), kGoOn.end());
    EXPECT_EQ(sdk().Calls(), expected);
    // One call was made and its option list was empty: the outer list has one element, the inner
    // one none.
    EXPECT_EQ(sdk().DataProcessingOptions(), std::vector<std::vector<std::string>>{{}});
}

TEST_F(SocialAdapterTest, AnSdkInitialisedAlreadyGoesOnAtOnce) {
    sdk().ScriptInitialized(true);
    ZanFacebookController::Initialize();
    // Init is absent from the expected list, so an SDK that is already up is not initialised a
    // second time.
    EXPECT_EQ(sdk().Calls(), kGoOn);
}

TEST_F(SocialAdapterTest, AFailedInitialisationIsLoggedAndNothingFollows) {
    sdk().ScriptInitFailure(true);
    ZanFacebookController::Initialize();
    RunFrames(3);
    EXPECT_EQ(sdk().Calls(), std::vector<std::string>{"Init"});
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error,
                                 "[ZanFacebookController] : Failed to Initialize the Facebook SDK"),
              1u);
}

TEST_F(SocialAdapterTest, TheHideCallbackHoldsTheGamesTimeWhileTheSdkCoversIt) {
    ZanFacebookController::Initialize();
    RunFrames(1);
    // The argument says whether the game is shown: false sets the time scale to 0, true puts it
    // back to 1.
    ASSERT_TRUE(sdk().HideGame(false));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    const double gameTime = engine::Time::GameTime();
    RunFrames(10);
    EXPECT_EQ(engine::Time::GameTime(), gameTime);
    sdk().HideGame(true);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(SocialAdapterTest, TheStatusHandlerSetsTrackingFromTheStatusActivatesAndRemovesItself) {
    struct Case {
        IDFAAuthorizationStatus status;
        bool tracking;
    };
    for (const Case c :
         {Case{IDFAAuthorizationStatus::Authorized, true}, Case{IDFAAuthorizationStatus::Denied, false},
          Case{IDFAAuthorizationStatus::Restricted, false}}) {
        SCOPED_TRACE(static_cast<int>(c.status));
        auto& changed = ZanGmIDFAController::AuthorizationStatusChanged();
        // Subscribed afresh on each pass, because the handler takes itself off the event when it
        // runs.
        changed.Subscribe(&ZanFacebookController::OnAuthorizationStatusChanged);
        // The SDK's record grows through the loop, so the check is on the difference, not on a
        // total.
        const std::size_t activations = sdk().Activations();
        changed.Raise(c.status);
        EXPECT_EQ(sdk().AdvertiserTracking().back(), c.tracking);
        EXPECT_EQ(sdk().Activations(), activations + 1);
        EXPECT_EQ(changed.Count(), 0u);
    }
}

}  // namespace
