/*
 * Tests the client's identity and configuration, which is split between a config object and static
 * accessors over stored preferences. Constructing the object does real work: it marks the install,
 * stores the first launch date and device id, and asks for the advertising id. Tests therefore
 * script the platform and set the clock before they build it. A second object in the same test
 * stands for the next run of the app, because the preferences outlive the first one. The handshake
 * token later replaces the secret key and yields the key for encrypted messages.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/identity/ZanGmConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "platform/android/AndroidBridge.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/SystemLocale.h"
#include "platform/tracking/AdvertisingIdClient.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::Prefs;
using ZantraGM::ZanGmConfig;

constexpr const char* kSecret = "component-secret-key";

class ZanGmConfigTest : public testsupport::EngineTest {
  protected:
    // The values are scripted after the base class has set up, so its work cannot overwrite them.
    // The constructor of the config reads them, so they must be there before a test builds one.
    void SetUp() override {
        EngineTest::SetUp();
        platform::DefaultAndroidBridge::Instance().SetSecureSetting("android_id", "a1b2c3d4e5f60718");
        platform::DefaultDeviceInfo::Instance().ScriptDeviceModel("Test Phone 7");
        platform::DefaultDeviceInfo::Instance().ScriptOperatingSystem("Android OS 14 / API-34");
        platform::DefaultSystemLocale::Instance().ScriptSystemLanguage("German");
        platform::DefaultSystemLocale::Instance().ScriptUiCultureName("de-DE");
        engine::Application::SetVersion("1.18");
    }

    static platform::DefaultAdvertisingIdClient& AdIds() {
        return platform::DefaultAdvertisingIdClient::Instance();
    }

    // Log entries that carry the text anywhere.
    static std::size_t LogLinesWith(const std::string& text) {
        // Counts entries, not occurrences. An empty text is found in each entry, so callers must
        // not pass one.
        std::size_t n = 0;
        for (const auto& entry : engine::Log::Entries())
            if (entry.Message.find(text) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(ZanGmConfigTest, FirstRunMarksTheInstallAndTheNextRunFindsIt) {
    Clock().SetUtc(DateTime(2024, 3, 5, 14, 20, 0, 0, DateTimeKind::Utc));
    {
        // The scope ends the first run; only the preferences carry over to the object built after
        // it.
        ZanGmConfig config(42, kSecret);
        EXPECT_TRUE(config.IsFirstSession());
        EXPECT_TRUE(Prefs::HasKey("gmIsFirstTime"));
        // The default of -1 tells a stored 0 from a missing entry. It is the presence of the entry
        // that marks later runs, although its value is 0.
        EXPECT_EQ(Prefs::GetInt("gmIsFirstTime", -1), 0);
        // Only the day is stored, without a time or zone, which limits what the age can be counted
        // from.
        EXPECT_EQ(Prefs::GetString("gmInitialLaunchTime"), "05 March 2024");
        EXPECT_EQ(config.UserAge(), 0);
        EXPECT_EQ(config.GameId(), 42);
        EXPECT_EQ(config.SecretKey(), kSecret);
        EXPECT_FALSE(config.SecurityKey().has_value());
        EXPECT_FALSE(config.IsEncryptedMessagingActive());
        EXPECT_EQ(config.DeviceId(), "a1b2c3d4e5f60718");
        EXPECT_EQ(Prefs::GetString("gmDeviceId"), "a1b2c3d4e5f60718");
        EXPECT_EQ(config.DeviceModel(), "Test Phone 7");
        EXPECT_EQ(config.DeviceOs(), "Android OS 14 / API-34");
        EXPECT_EQ(config.Language(), "German");
        EXPECT_EQ(config.Locale(), "de-DE");
        EXPECT_EQ(config.ExperimentId(), 0);
        EXPECT_EQ(config.ExperimentVariant(), 0);
    }

    // Ten days later the platform reports another id; the stored one stays, and so does the first date.
    Clock().SetUtc(DateTime(2024, 3, 15, 9, 0, 0, 0, DateTimeKind::Utc));
    platform::DefaultAndroidBridge::Instance().SetSecureSetting("android_id", "ffffffffffffffff");
    ZanGmConfig next(42, kSecret);
    EXPECT_FALSE(next.IsFirstSession());
    EXPECT_EQ(Prefs::GetString("gmInitialLaunchTime"), "05 March 2024");
    // From 5 March 00:00 to 15 March 09:00 is ten days and nine hours, and only whole days count.
    EXPECT_EQ(next.UserAge(), 10);
    EXPECT_EQ(next.DeviceId(), "a1b2c3d4e5f60718");
}

TEST_F(ZanGmConfigTest, AnEmptyStoredDeviceIdIsReplacedByThePlatformsId) {
    // An empty entry is treated like a missing one. Otherwise the install would keep an empty id
    // for good, since a stored id wins over the platform's.
    Prefs::SetString("gmDeviceId", "");
    ZanGmConfig config(1, kSecret);
    EXPECT_EQ(config.DeviceId(), "a1b2c3d4e5f60718");
    EXPECT_EQ(ZanGmConfig::SavedDeviceId(), "a1b2c3d4e5f60718");
}

TEST_F(ZanGmConfigTest, UserAgeCountsCalendarDaysBecauseOnlyTheDateIsStored) {
    Clock().SetUtc(DateTime(2024, 3, 5, 23, 30, 0, 0, DateTimeKind::Utc));
    ZanGmConfig config(1, kSecret);
    // Only 40 minutes have passed, but the stored date reads back as 5 March 00:00, which is 24
    // hours and 10 minutes ago, so the age is 1.
    Clock().SetUtc(DateTime(2024, 3, 6, 0, 10, 0, 0, DateTimeKind::Utc));
    // The age is worked out when asked for: the clock moved after the object was built and the
    // result follows it.
    EXPECT_EQ(config.UserAge(), 1);
}

TEST_F(ZanGmConfigTest, InitialLaunchTimeIsWrittenAsTheUtcDate) {
    // 01:00 local time two hours east of UTC is still the previous day in UTC.
    Clock().SetLocalOffset(engine::TimeSpan::FromHours(2));
    ZanGmConfig::SetInitialLaunchTime(DateTime(2024, 7, 1, 1, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(Prefs::GetString("gmInitialLaunchTime"), "30 June 2024");
    // The time of day is lost in storage, so the date reads back as midnight.
    EXPECT_EQ(ZanGmConfig::InitialLaunchTime(), DateTime(2024, 6, 30));
}

TEST_F(ZanGmConfigTest, DateEntriesThatAreMissingOrUnreadableReadAsNow) {
    Clock().SetUtc(DateTime(2025, 2, 3, 4, 5, 6, 0, DateTimeKind::Utc));
    // The tests compare for equality, which works because the test clock stands still between this
    // call and the reads below.
    const DateTime now = DateTime::UtcNow();
    EXPECT_EQ(ZanGmConfig::LastActiveAt(), now);
    // Besides empty and meaningless text, this covers a day that does not exist and a real date in
    // another layout. The reader accepts only the form that the setter writes.
    for (const char* text : {"", "yesterday", "31 February 2024", "2024-03-05"}) {
        Prefs::SetString("gmLastActiveAt", text);
        EXPECT_EQ(ZanGmConfig::LastActiveAt(), now) << text;
    }
    // An entry stored as a number is no text at all and also falls back to now.
    Prefs::SetInt("gmLastActiveAt", 5);
    EXPECT_EQ(ZanGmConfig::LastActiveAt(), now);

    ZanGmConfig::SetLastActiveAt(DateTime(2024, 12, 9, 18, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(Prefs::GetString("gmLastActiveAt"), "09 December 2024");
    EXPECT_EQ(ZanGmConfig::LastActiveAt(), DateTime(2024, 12, 9));
}

TEST_F(ZanGmConfigTest, AdvertisingIdIsReadAtConstructionAndAnnounced) {
    AdIds().ScriptAdvertisingId("38400000-8cf0-11bd-b23e-10b96e40000d");
    int received = 0;
    const auto handler = engine::Event<>::Handler::Wrap([&received] { ++received; });
    // The constructor already raises the event, so the listener has to be subscribed before the
    // object exists.
    ZanGmConfig::AdvertisingIdReceived().Subscribe(handler);

    ZanGmConfig config(1, kSecret);
    EXPECT_EQ(AdIds().ReadCount(), 1u);
    EXPECT_TRUE(config.IsAdvertisingIdReceived());
    EXPECT_EQ(ZanGmConfig::AdvertisingId(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_EQ(received, 1);

    EXPECT_EQ(config.GetAdvertisingId(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    // Asking again reads and announces again, so a listener must expect the event more than once
    // for the same id.
    EXPECT_EQ(received, 2);
}

TEST_F(ZanGmConfigTest, AllZeroAdvertisingIdIsStoredEmptyAndNotAnnounced) {
    // An earlier id is stored first so that the test can show it being replaced, not just left
    // unset.
    ZanGmConfig::SetAdvertisingId("38400000-8cf0-11bd-b23e-10b96e40000d");
    AdIds().ScriptAdvertisingId(std::string(ZanGmConfig::ZeroAdvertisingId));
    int received = 0;
    const auto handler = engine::Event<>::Handler::Wrap([&received] { ++received; });
    ZanGmConfig::AdvertisingIdReceived().Subscribe(handler);

    ZanGmConfig config(1, kSecret);
    // The read itself succeeded, so the id counts as received although there is no usable value.
    // Listeners are not told, as they would have nothing to use.
    EXPECT_TRUE(config.IsAdvertisingIdReceived());
    EXPECT_TRUE(Prefs::HasKey("gmAdvertisingId"));
    EXPECT_EQ(ZanGmConfig::AdvertisingId(), "");
    EXPECT_EQ(received, 0);
}

TEST_F(ZanGmConfigTest, FailedAdvertisingIdReadStoresNothing) {
    // A failed read differs from an all-zero one: this stored id has to survive it, while the
    // all-zero answer overwrites it with an empty text.
    ZanGmConfig::SetAdvertisingId("kept-from-an-earlier-run");
    ZanGmConfig config(1, kSecret);  // the default client has no ad services
    EXPECT_FALSE(config.IsAdvertisingIdReceived());
    // The method returns the result of this read, not the stored id, so a caller that wants the
    // last known one has to use the static accessor.
    EXPECT_EQ(config.GetAdvertisingId(), "");
    EXPECT_FALSE(config.IsAdvertisingIdReceived());
    EXPECT_EQ(ZanGmConfig::AdvertisingId(), "kept-from-an-earlier-run");
}

TEST_F(ZanGmConfigTest, TokenReplacesTheKeyAndMakesTheSixteenBytePayloadKey) {
    ZanGmConfig config(1, kSecret);
    ASSERT_TRUE(config.UpdateSecretKeyAndGenerateSecurityKey("Ab3dEf7hTAIL-of-the-token"));
    EXPECT_EQ(config.SecretKey(), "Ab3dEf7hTAIL-of-the-token");
    ASSERT_TRUE(config.SecurityKey().has_value());
    EXPECT_TRUE(config.IsEncryptedMessagingActive());
    const std::string key(config.SecurityKey()->begin(), config.SecurityKey()->end());
    // The key is the fixed part followed by the first 8 characters of the token. Exactly these 8
    // remain after the fixed part, so the whole is 16 bytes and the rest of the token plays no
    // role.
    EXPECT_EQ(key.substr(8), "Ab3dEf7h");

    // The fixed part is a setting.
    ZanGmConfig::SetPayloadKeyPart("12345678");
    ZanGmConfig other(1, kSecret);
    ASSERT_TRUE(other.UpdateSecretKeyAndGenerateSecurityKey("ABCDEFGH"));
    const std::string otherKey(other.SecurityKey()->begin(), other.SecurityKey()->end());
    EXPECT_EQ(otherKey, "12345678ABCDEFGH");
}

TEST_F(ZanGmConfigTest, TokenThatCannotMakeAKeyChangesNothingAndIsNotLogged) {
    ZanGmConfig config(1, kSecret);
    // The tokens have 0, 4 and 7 characters, all short of the needed 8; the last is long enough
    // but starts with a non-ASCII character. The log is cleared on each pass so that the single
    // error counted below belongs to this token.
    for (const char* token : {"", "qZ9x", "qZ9xW2v", "\xC3\xA9tait-un-jeton"}) {
        engine::Log::ClearEntries();
        EXPECT_FALSE(ZanGmConfig::IsUsableToken(token)) << token;
        EXPECT_FALSE(config.UpdateSecretKeyAndGenerateSecurityKey(token)) << token;
        // Key and payload key change together or not at all; a half-applied token would leave
        // requests and messages using different secrets.
        EXPECT_EQ(config.SecretKey(), kSecret);
        EXPECT_FALSE(config.SecurityKey().has_value());
        EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "[ZanGmConfig]"), 1u);
        // Skips the empty token, which would match the error entry itself.
        if (*token) {
            EXPECT_EQ(LogLinesWith(token), 0u);
        }
    }
    // Non-ASCII after the first 8 characters does not matter.
    EXPECT_TRUE(ZanGmConfig::IsUsableToken("12345678\xC3\xA9"));
    EXPECT_EQ(LogLinesWith(kSecret), 0u);
}

TEST_F(ZanGmConfigTest, PayloadKeyPartMustBeEightAsciiCharacters) {
    // The lengths 0, 7 and 9 miss the required 8. The last part has 8 characters, but its final
    // one takes two bytes in UTF-8, which would make the fixed part 9 bytes long and the key 17.
    for (const char* part : {"", "1234567", "123456789", "1234567\xC3\xA9"})
        EXPECT_THROW(ZanGmConfig::SetPayloadKeyPart(part), std::invalid_argument) << part;
}

TEST_F(ZanGmConfigTest, ComputedMembersOfTheAndroidClient) {
    // None of the values below comes from the arguments given here; the version is the one set in
    // SetUp, turned into a float.
    ZanGmConfig config(1, kSecret);
    EXPECT_EQ(config.PlatformId(), 2);
    EXPECT_EQ(config.Environment(), 3);
    EXPECT_EQ(config.MediationType(), ZantraUtils::Models::MediationType::Max);
    EXPECT_FLOAT_EQ(config.ClientVersion(), 1.18f);
}

TEST_F(ZanGmConfigTest, VersionTextsThatAreNotPlainDecimalNumbers) {
    // The number at the start of the text is used as far as it goes: "2.5.1-beta" gives 2.5 with a
    // warning, and "v1.2" has no number at the start and gives 0. A whole number such as "2" is
    // plain enough and does not warn.
    const struct {
        const char* version;
        float expected;
        bool warns;
    } cases[] = {{"1.18", 1.18f, false},     {"2", 2.0f, false},   {"1.0.0", 1.0f, true},
                 {"2.5.1-beta", 2.5f, true}, {"v1.2", 0.0f, true}, {"", 0.0f, true}};
    for (const auto& c : cases) {
        engine::Application::SetVersion(c.version);
        // Cleared before construction, so the count covers both building the object and reading
        // its version, and allows one warning for the two together.
        engine::Log::ClearEntries();
        ZanGmConfig config(1, kSecret);
        EXPECT_FLOAT_EQ(config.ClientVersion(), c.expected) << c.version;
        EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "is not a plain decimal number"),
                  c.warns ? 1u : 0u)
            << c.version;
    }
}

TEST_F(ZanGmConfigTest, FlagEntriesReadTrueOnlyForOne) {
    // Pairs each preference key with its static accessors, so a getter or setter bound to the
    // wrong key fails under that key's name.
    struct Flag {
        const char* key;
        bool (*get)();
        void (*set)(bool);
    };
    const Flag flags[] = {
        {"gmAdvertisingIdUpdated", &ZanGmConfig::IsAdvertisingIdUpdated,
         &ZanGmConfig::SetIsAdvertisingIdUpdated},
        {"gmIsPushTokenSent", &ZanGmConfig::IsPushTokenSent, &ZanGmConfig::SetIsPushTokenSent},
        {"gmIsAttributionUpdated", &ZanGmConfig::IsAttributionUpdated, &ZanGmConfig::SetIsAttributionUpdated},
        {"testDevice", &ZanGmConfig::IsTestDevice, &ZanGmConfig::SetIsTestDevice},
    };
    for (const auto& flag : flags) {
        // Nothing is stored yet, so a missing entry reads as false.
        EXPECT_FALSE(flag.get()) << flag.key;
        flag.set(true);
        EXPECT_EQ(Prefs::GetInt(flag.key, -1), 1) << flag.key;
        EXPECT_TRUE(flag.get()) << flag.key;
        flag.set(false);
        EXPECT_EQ(Prefs::GetInt(flag.key, -1), 0) << flag.key;
        // A stored 2 must read as false: the getter tests for exactly 1, not for any nonzero
        // value.
        Prefs::SetInt(flag.key, 2);
        EXPECT_FALSE(flag.get()) << flag.key;
    }
}

TEST_F(ZanGmConfigTest, TextEntriesAndTheOrganicFallback) {
    // The fallback applies to a missing entry and, after the next line, to an empty one. It is
    // supplied on reading; the setter stores what it is given.
    EXPECT_EQ(ZanGmConfig::GetNonEmptyRefSource(), "Organic");
    ZanGmConfig::SetRefSource("");
    EXPECT_EQ(ZanGmConfig::GetNonEmptyRefSource(), "Organic");
    ZanGmConfig::SetRefSource("social");
    EXPECT_EQ(ZanGmConfig::GetNonEmptyRefSource(), "social");

    // Each entry gets a different text, so a setter that writes to a neighbour's key shows up in
    // the reads below.
    ZanGmConfig::SetConversionData(R"({"af_status":"Organic"})");
    ZanGmConfig::SetRefCampaign("c");
    ZanGmConfig::SetRefAdGroup("g");
    ZanGmConfig::SetRefCreative("cr");
    ZanGmConfig::SetPushToken("p");
    EXPECT_EQ(Prefs::GetString("gmConversionData"), R"({"af_status":"Organic"})");
    EXPECT_EQ(Prefs::GetString("gmRefSource"), "social");
    EXPECT_EQ(Prefs::GetString("gmRefCampaign"), "c");
    EXPECT_EQ(Prefs::GetString("gmRefAdGroup"), "g");
    EXPECT_EQ(Prefs::GetString("gmRefCreative"), "cr");
    EXPECT_EQ(Prefs::GetString("gmPushToken"), "p");
    EXPECT_EQ(ZanGmConfig::ConversionData(), R"({"af_status":"Organic"})");
}

}  // namespace
