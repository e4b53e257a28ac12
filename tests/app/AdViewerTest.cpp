#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run/AdViewer.h"
#include "platform/ads/AdMediation.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::DefaultAdMediation;

class AdViewerTest : public testsupport::EngineTest {
  protected:
    // The unit's advert loaded (the stand-in fills at the next frame) and shown (displayed at the next).
    void Show(const std::string& unit, bool rewarded) {
        rewarded ? sdk().LoadRewardedAd(unit) : sdk().LoadInterstitial(unit);
        RunFrames(1);
        rewarded ? sdk().ShowRewardedAd(unit) : sdk().ShowInterstitial(unit);
        RunFrames(1);
        ASSERT_TRUE(sdk().IsShowing(unit));
    }
    static DefaultAdMediation& sdk() { return DefaultAdMediation::Instance(); }
};

// Each advert plays for the watch time from when the viewer first saw it, then a rewarded video pays its
// reward before it closes, and an interstitial just closes.
TEST_F(AdViewerTest, EachAdvertIsWatchedToItsEndThenClosed) {
    std::vector<std::string> seen;
    sdk().Rewarded().RewardReceived.Subscribe(
        engine::Delegate<const std::string&, const platform::AdReward&, const platform::AdInfo&>::Wrap(
            [&seen](const std::string& unit, const platform::AdReward&, const platform::AdInfo&) {
                seen.push_back("reward " + unit);
            }));
    const auto hidden = [&seen](const std::string& unit, const platform::AdInfo&) {
        seen.push_back("closed " + unit);
    };
    sdk().Rewarded().Hidden.Subscribe(
        engine::Delegate<const std::string&, const platform::AdInfo&>::Wrap(hidden));
    sdk().Interstitial().Hidden.Subscribe(
        engine::Delegate<const std::string&, const platform::AdInfo&>::Wrap(hidden));

    app::AdViewer viewer(sdk(), 5.0);
    viewer.AfterFrame(10.0);  // nothing on screen
    EXPECT_FALSE(viewer.CoversTheScreen());
    Show("video", true);
    viewer.AfterFrame(11.0);
    EXPECT_TRUE(viewer.CoversTheScreen());
    Show("break", false);
    viewer.AfterFrame(13.0);
    viewer.AfterFrame(15.9);
    EXPECT_TRUE(seen.empty());
    viewer.AfterFrame(16.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"reward video", "closed video"}));
    EXPECT_TRUE(sdk().IsShowing("break"));
    EXPECT_TRUE(viewer.CoversTheScreen());
    viewer.AfterFrame(18.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"reward video", "closed video", "closed break"}));
    EXPECT_TRUE(sdk().ShowingAdUnits().empty());
    EXPECT_FALSE(viewer.CoversTheScreen());

    // The next advert of the same unit gets its own time.
    Show("video", true);
    viewer.AfterFrame(30.0);
    viewer.AfterFrame(34.0);
    EXPECT_TRUE(sdk().IsShowing("video"));
    viewer.AfterFrame(35.0);
    EXPECT_FALSE(sdk().IsShowing("video"));
}

}  // namespace
