/*
 * Checks small device helpers: Unix time to DateTime, text to ad format, stored enum codes, the
 * device id and the facts about the device. The platform side is scripted through shared
 * instances, so a test sets a value there and reads it back through the helper. For the device id,
 * the bridge also records its reads, which shows when the stored preference was used instead.
 */
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "foundation/device/AdFormat.h"
#include "foundation/device/DateTimeExtensions.h"
#include "foundation/device/DebugInfoBehaviour.h"
#include "foundation/device/DeviceUtility.h"
#include "foundation/device/MediationType.h"
#include "platform/android/AndroidBridge.h"
#include "platform/device/DeviceInfo.h"
#include "tests/support/EngineFixture.h"

namespace {
using engine::DateTime;
using engine::DateTimeKind;
using ZantraUtils::AdFormatExtensions;
using ZantraUtils::DateTimeExtensions;
using ZantraUtils::DeviceUtility;
using ZantraUtils::Models::AdFormat;

class DeviceHelpersTest : public testsupport::EngineTest {};

TEST_F(DeviceHelpersTest, UnixTimeAtOrBelowZeroIsTheMinimumDate) {
    // The type of the argument picks the overload: std::int64_t is read as milliseconds,
    // std::int32_t as seconds. That is why the zeros are typed here; a bare 0 would go to the
    // seconds.
    for (std::int64_t ms : {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min()}) {
        EXPECT_EQ(DateTimeExtensions::FromUnixTimestamp(ms).Ticks(), DateTime::MinTicks) << ms;
    }
    for (std::int32_t s : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
        EXPECT_EQ(DateTimeExtensions::FromUnixTimestamp(s).Ticks(), DateTime::MinTicks) << s;
    }
}

TEST_F(DeviceHelpersTest, UnixTimeIsAUtcDateInMillisecondsOrSeconds) {
    DateTime ms = DateTimeExtensions::FromUnixTimestamp(std::int64_t{1});
    EXPECT_EQ(ms, DateTime::UnixEpoch().AddTicks(engine::TimeSpan::TicksPerMillisecond));
    EXPECT_EQ(ms.Kind(), DateTimeKind::Utc);

    // The same moment goes through both overloads: 1,700,000,000 seconds, then 1,700,000,000,123
    // milliseconds, which differs only by the 123 ms at the end.
    DateTime s = DateTimeExtensions::FromUnixTimestamp(std::int32_t{1'700'000'000});
    EXPECT_EQ(s, DateTime(2023, 11, 14, 22, 13, 20, 0, DateTimeKind::Utc));
    EXPECT_EQ(s.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTimeExtensions::FromUnixTimestamp(std::int64_t{1'700'000'000'123}),
              DateTime(2023, 11, 14, 22, 13, 20, 123, DateTimeKind::Utc));
    // The largest 32-bit number of seconds, 2,147,483,647, must convert without overflowing on its
    // way to finer units.
    EXPECT_EQ(DateTimeExtensions::FromUnixTimestamp(std::numeric_limits<std::int32_t>::max()),
              DateTime(2038, 1, 19, 3, 14, 7, 0, DateTimeKind::Utc));

    // 9999-12-31 23:59:59.999 is the last whole millisecond; past it the stamp is refused, not wrapped.
    const std::int64_t last = 253'402'300'799'999;
    EXPECT_EQ(DateTimeExtensions::FromUnixTimestamp(last), DateTime(9999, 12, 31, 23, 59, 59, 999));
    // One millisecond more would fall in the year 10000, beyond what DateTime can hold.
    EXPECT_THROW(DateTimeExtensions::FromUnixTimestamp(last + 1), std::out_of_range);
    EXPECT_THROW(DateTimeExtensions::FromUnixTimestamp(std::numeric_limits<std::int64_t>::max()),
                 std::out_of_range);
}

TEST_F(DeviceHelpersTest, AdFormatFromTextInAnyLetterCase) {
    struct Case {
        const char* text;
        AdFormat expected;
    };
    // The word may stand anywhere in the text, and the order of the tests decides when two match:
    // banner and interstitial both win over rewarded, wherever they stand. "INTER" shows that the
    // whole word is needed.
    for (const Case& c : {
             Case{"banner", AdFormat::Banner},
             Case{"BANNER", AdFormat::Banner},
             Case{"Banner_Bottom", AdFormat::Banner},
             Case{"interstitial", AdFormat::Interstitial},
             Case{"INTER", AdFormat::None},
             Case{"Interstitial", AdFormat::Interstitial},
             Case{"rewarded", AdFormat::RewardedVideo},
             Case{"REWARDED", AdFormat::RewardedVideo},
             Case{"RewardedVideo", AdFormat::RewardedVideo},
             Case{"rewarded_interstitial", AdFormat::Interstitial},  // interstitial is tested first
             Case{"banner rewarded", AdFormat::Banner},
             Case{"REWARDED BANNER", AdFormat::Banner},
             Case{"native", AdFormat::None},  // never Native
             Case{"NATIVE", AdFormat::None},
             Case{"", AdFormat::None},
             Case{"video", AdFormat::None},
         })
        EXPECT_EQ(AdFormatExtensions::ToAdFormat(c.text), c.expected) << c.text;
}

TEST_F(DeviceHelpersTest, EnumCodesAreTheStoredValues) {
    using ZantraUtils::Models::MediationType;
    // Changing one of these numbers would give another meaning to values already stored, so they
    // are pinned here.
    EXPECT_EQ(static_cast<int>(AdFormat::Native), 4);
    EXPECT_EQ(static_cast<int>(MediationType::IronSource), 2);
    EXPECT_EQ(static_cast<int>(MediationType::Max), 3);
    // Checked when compiling; a wider underlying type breaks the build, not the run.
    static_assert(sizeof(MediationType) == 1);
}

TEST_F(DeviceHelpersTest, DeviceIdPrefersTheStoredTextAndReadsItAfreshEachTime) {
    auto& bridge = platform::DefaultAndroidBridge::Instance();
    bridge.SetSecureSetting("android_id", "a1b2c3d4e5f60718");
    EXPECT_EQ(DeviceUtility::DeviceUniqueId(), "a1b2c3d4e5f60718");  // absent
    // The preference is consulted on each call without a cache, so later writes show at once.
    engine::Prefs::SetString("gmDeviceId", "");
    EXPECT_EQ(DeviceUtility::DeviceUniqueId(), "a1b2c3d4e5f60718");  // empty
    engine::Prefs::SetString("gmDeviceId", "stored-id");
    EXPECT_EQ(DeviceUtility::DeviceUniqueId(), "stored-id");
    engine::Prefs::SetString("gmDeviceId", "changed");
    EXPECT_EQ(DeviceUtility::DeviceUniqueId(), "changed");
    // This call goes past the preference and asks the bridge even though "changed" is stored.
    EXPECT_EQ(DeviceUtility::GetDeviceUniqueId(), "a1b2c3d4e5f60718");
    // Three reads: two fallbacks from DeviceUniqueId and the direct call. The two answers taken
    // from the preference caused none.
    EXPECT_EQ(bridge.SecureSettingReads(),
              (std::vector<std::string>{"android_id", "android_id", "android_id"}));
}

TEST_F(DeviceHelpersTest, DeviceFactsComeFromThePlatform) {
    auto& info = platform::DefaultDeviceInfo::Instance();
    // Scripted values stand for the platform, so the test gives the same result on whatever
    // machine runs it.
    info.ScriptOperatingSystem("Android OS 14 / API-34");
    info.ScriptDeviceModel("Zantra Phone 1");
    EXPECT_EQ(DeviceUtility::GetDeviceOs(), "Android OS 14 / API-34");
    EXPECT_EQ(DeviceUtility::GetDeviceModel(), "Zantra Phone 1");
}

TEST_F(DeviceHelpersTest, DebugInfoBehaviourIsAnInertComponent) {
    auto& object = engine::SceneObject::Create("Debug");
    auto* info = &object.AddComponent<ZantraUtils::DebugInfoBehaviour>();
    ASSERT_NE(info, nullptr);
    // Two frames give the component the chance to act or fail; afterwards it must still be found
    // in the scene.
    RunFrames(2);
    EXPECT_EQ(engine::SceneObject::FindObjectOfType<ZantraUtils::DebugInfoBehaviour>(), info);
}

}  // namespace
