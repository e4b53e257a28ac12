/*
 * Checks the ad settings from lookup to platform call: entries found by application and platform,
 * the default asset, its loading by resource name, the platform mapping, and what reaches the
 * social ads bridge or the log. The cases work on process-wide state, namely the resource
 * registry, the log, the current platform and one bridge instance. Their counts start from zero,
 * so each case needs that state fresh. A case that sets no platform expects to run as Android.
 */
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/settings/FBAdSettingsNativeAccess.h"
#include "ads/settings/ZantraAdPlatform.h"
#include "ads/settings/ZantraAdSettings.h"
#include "ads/settings/ZantraAdSettingsUtility.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "platform/ads/SocialAdSettings.h"
#include "tests/support/EngineFixture.h"

namespace {
using namespace ZantraAds;

class AdSettingsTest : public testsupport::EngineTest {};

// Three distinct ids come from one word: "ios" gives "ios", "ios-inter" and "ios-rewarded", so a
// result shows which entry it came from. The constructor takes only the ids, so the platform is
// set afterwards.
ZantraAdPlatformSettings Platform(ZantraAdPlatform platform, std::string banner) {
    ZantraAdPlatformSettings p(banner, banner + "-inter", banner + "-rewarded");
    p.Platform = platform;
    return p;
}

TEST_F(AdSettingsTest, LookupsTakeTheFirstExactMatch) {
    ZantraAdSettings settings;
    ZantraAdApplicationSettings first("com.zantra.tondera");
    // Android appears twice here, and the same application id returns below with an Android entry
    // of its own. Only a search that stops at the first match in both lists gives "droid1". The
    // iOS entry in front rules out simply taking the first element.
    first.Platforms = {Platform(ZantraAdPlatform::IOS, "ios"), Platform(ZantraAdPlatform::Android, "droid1"),
                       Platform(ZantraAdPlatform::Android, "droid2")};
    ZantraAdApplicationSettings second("com.zantra.tondera");
    second.Platforms = {Platform(ZantraAdPlatform::Android, "second")};
    ZantraAdApplicationSettings iosOnly("com.zantra.other");
    iosOnly.Platforms = {Platform(ZantraAdPlatform::IOS, "other")};
    settings.Applications() = {first, second, iosOnly};

    struct Case {
        std::string applicationId;
        ZantraAdPlatform platform;
        std::optional<std::string> banner;  // none: no entry
    };
    // The third row finds its application but not the platform. The fourth and fifth differ from a
    // stored id only by letter case and a trailing blank, so they fail if the comparison ever
    // becomes lenient.
    const std::vector<Case> cases = {
        {"com.zantra.tondera", ZantraAdPlatform::Android, "droid1"},
        {"com.zantra.tondera", ZantraAdPlatform::IOS, "ios"},
        {"com.zantra.other", ZantraAdPlatform::Android, std::nullopt},
        {"com.Zantra.Tondera", ZantraAdPlatform::Android, std::nullopt},
        {"com.zantra.tondera ", ZantraAdPlatform::Android, std::nullopt},
        {"", ZantraAdPlatform::Android, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.applicationId);
        // Both outputs start out filled, so a lookup that misses must empty them; starting from
        // empty ones would hide a forgotten reset.
        std::optional<ZantraAdApplicationSettings> app = ZantraAdApplicationSettings("stale");
        const bool foundApp = settings.TryGetApplicationSettings(c.applicationId, app);
        EXPECT_EQ(foundApp, app.has_value());
        std::optional<ZantraAdPlatformSettings> platform = Platform(ZantraAdPlatform::IOS, "stale");
        // The platform lookup runs only when the application was found, because app is empty
        // otherwise. In that case platform still holds "stale", which is why the check for an
        // empty one below depends on foundApp.
        const bool found = foundApp && app->TryGetPlatformSettings(c.platform, platform);
        if (!c.banner) {
            EXPECT_FALSE(found);
            if (foundApp) {
                EXPECT_FALSE(platform);
            }
            continue;
        }
        // An ASSERT, since the lines below dereference platform.
        ASSERT_TRUE(found);
        EXPECT_EQ(platform->BannerId, *c.banner);
        EXPECT_EQ(platform->InterstitialId, *c.banner + "-inter");
        EXPECT_EQ(platform->RewardedId, *c.banner + "-rewarded");
    }
}

TEST_F(AdSettingsTest, CreateDefaultListsBothRegimesWithEverythingElseOff) {
    auto settings = ZantraAdSettings::CreateDefault();
    // The vectors are compared in order, so moving one of the 28 codes fails the test just as
    // dropping one does.
    const std::vector<std::string> gdpr = {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR",
                                           "DE", "GR", "HU", "IE", "IT", "LV", "LT", "LU", "MT", "NL",
                                           "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};
    EXPECT_EQ(settings->GDPR.Locations, gdpr);
    EXPECT_EQ(settings->CCPA.Locations, std::vector<std::string>{"California"});
    for (const ConsentConfig* config : {&settings->GDPR, &settings->CCPA}) {
        EXPECT_TRUE(config->AutoOpenPopup);
        EXPECT_FALSE(config->AutoConsent);
    }
    EXPECT_TRUE(settings->Applications().empty());
    EXPECT_TRUE(settings->NetworkConfig.ApplovinKey.empty());
    EXPECT_TRUE(settings->NetworkConfig.AdmobKeyIOS.empty());
    EXPECT_TRUE(settings->NetworkConfig.AdmobKeyAndroid.empty());
    EXPECT_FALSE(settings->BannerSettings.DisableBannerInitialization);
    EXPECT_FALSE(settings->InterstitialSettings.DisableAutoLoad);
    EXPECT_FALSE(settings->RewardedVideoSettings.ExtendNextInterstitialDateByRewardedDuration);
    // Each call makes a fresh asset.
    EXPECT_NE(ZantraAdSettings::CreateDefault(), settings);
}

TEST_F(AdSettingsTest, TheShippedAssetIsLoadedByItsResourceName) {
    try {
        // Nothing is registered at this point, so the call must throw; this has to come before the
        // registrations below.
        ZantraAdSettingsUtility::GetSettings();
        FAIL() << "no asset is registered";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ZantraAdSettings can not be found");
    }
    // An asset of the right type under another name must not be found: the lookup goes by name,
    // not by type alone.
    engine::Resources::Register<ZantraAdSettings>("zantraadsettings",
                                                  [] { return ZantraAdSettings::CreateDefault(); });
    EXPECT_THROW(ZantraAdSettingsUtility::GetSettings(), std::runtime_error);

    engine::Resources::Register<ZantraAdSettings>(std::string(ZantraAdSettingsUtility::Path),
                                                  [] { return ZantraAdSettings::CreateDefault(); });
    auto settings = ZantraAdSettingsUtility::GetSettings();
    // The factory makes a new object on each run, so equal pointers mean that the first result is
    // reused.
    EXPECT_EQ(ZantraAdSettingsUtility::GetSettings(), settings);
}

TEST_F(AdSettingsTest, RuntimePlatformsMapToAdPlatforms) {
    ZantraAdPlatform platform = ZantraAdPlatform::Android;
    EXPECT_TRUE(
        ZantraAdPlatformUtility::TryGetRuntimePlatform(engine::RuntimePlatform::IPhonePlayer, platform));
    EXPECT_EQ(platform, ZantraAdPlatform::IOS);
    EXPECT_TRUE(ZantraAdPlatformUtility::TryGetRuntimePlatform(engine::RuntimePlatform::Android, platform));
    EXPECT_EQ(platform, ZantraAdPlatform::Android);
    EXPECT_FALSE(
        ZantraAdPlatformUtility::TryGetRuntimePlatform(engine::RuntimePlatform::LinuxPlayer, platform));
    // A failed mapping still writes its output: platform held Android from the call before and is
    // now IOS. Callers must therefore go by the returned flag, not by the value.
    EXPECT_EQ(platform, ZantraAdPlatform::IOS);
}

TEST_F(AdSettingsTest, OnAndroidDataProcessingOptionsGoThroughTheBridgeAndFailuresAreLogged) {
    auto& social = platform::DefaultSocialAdSettings::Instance();
    // The two call forms differ in what they record: the short one leaves Country unset, the long
    // one hands on 1 and 1000.
    FBAdSettingsNativeAccess::SetDataProcessingOptions({});
    FBAdSettingsNativeAccess::SetDataProcessingOptions({"LDU"}, 1, 1000);
    // An ASSERT, since the checks below index both records.
    ASSERT_EQ(social.DataProcessingCalls().size(), 2u);
    EXPECT_TRUE(social.DataProcessingCalls()[0].Options.empty());
    EXPECT_FALSE(social.DataProcessingCalls()[0].Country);
    EXPECT_EQ(social.DataProcessingCalls()[1].Options, std::vector<std::string>{"LDU"});
    EXPECT_EQ(social.DataProcessingCalls()[1].Country, 1);
    EXPECT_EQ(social.DataProcessingCalls()[1].State, 1000);

    // The scripted failure stays in force until it is cleared, so both calls below fail and each
    // logs one error, which makes the 2 expected.
    social.ScriptFailure("bridge down");
    EXPECT_NO_THROW(FBAdSettingsNativeAccess::SetDataProcessingOptions({}));
    EXPECT_NO_THROW(FBAdSettingsNativeAccess::SetDataProcessingOptions({}, 0, 0));
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "SetDataProcessingOptions Exception: bridge down"),
              2u);

    // The tracking flag is iOS only: on Android both of its entry points just say so.
    FBAdSettingsNativeAccess::SetAdvertiserTrackingEnabled(true);
    EXPECT_TRUE(social.AdvertiserTrackingCalls().empty());
    EXPECT_EQ(engine::Log::Count(engine::LogType::Info, "This method only works on real iOS device."), 2u);
}

TEST_F(AdSettingsTest, OnIOSTheTrackingFlagIsSetAndElsewhereNothingIsCalled) {
    auto& social = platform::DefaultSocialAdSettings::Instance();
    // The platform must be switched before the calls, as it decides which of them reach the
    // bridge.
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    FBAdSettingsNativeAccess::SetAdvertiserTrackingEnabled(false);
    FBAdSettingsNativeAccess::SetDataProcessingOptions({});
    // The braces build a list holding one false, so this checks the value passed as well as the
    // number of calls.
    EXPECT_EQ(social.AdvertiserTrackingCalls(), std::vector<bool>{false});
    EXPECT_EQ(social.DataProcessingCalls().size(), 1u);
    social.ScriptFailure("no view");
    EXPECT_NO_THROW(FBAdSettingsNativeAccess::SetAdvertiserTrackingEnabled(true));
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "SetAdvertiserTrackingEnabled Exception: no view"),
              1u);

    // With the failure cleared, the missing calls below can only come from the platform, not from
    // a bridge that throws.
    social.ScriptFailure(std::nullopt);
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    FBAdSettingsNativeAccess::SetDataProcessingOptions({});
    FBAdSettingsNativeAccess::SetDataProcessingOptions({}, 1, 1);
    // The one record is from the iOS call above; on Linux both forms log their message without
    // reaching the bridge.
    EXPECT_EQ(social.DataProcessingCalls().size(), 1u);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Info, "This method only works on mobile device."), 2u);
}

}  // namespace
