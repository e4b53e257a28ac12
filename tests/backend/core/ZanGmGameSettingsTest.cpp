/*
 * Checks how the game's settings record is built, read from JSON, written back and overlaid with
 * the server's answer. The overlay is the delicate part: CopyFrom treats a missing member
 * differently from field to field, so some local values survive and others are reset. The
 * remaining tests fix the written form and the texts that reading refuses.
 */
#include <gtest/gtest.h>

#include <string>

#include "backend/core/ZanGmGameSettings.h"
#include "engine/json/JsonUtility.h"

namespace {

using ZantraGM::ZanGmGameSettings;

// The record as the backend controller builds it from its component settings.
ZanGmGameSettings ComponentSettings() {
    // The flags are legacy marketing, persistent progress and remote player data, in that order.
    ZanGmGameSettings settings("com.example.game", false, true, true);
    settings.minClientVersion = 1.2f;
    settings.liveTuneEnabled = true;
    settings.supportLink = "https://support.example";
    return settings;
}

TEST(ZanGmGameSettingsTest, ConstructorSetsTheStoreIdAndTheThreeFlags) {
    const ZanGmGameSettings settings("store", true, true, false);
    EXPECT_EQ(settings.AppStoreId(), "store");
    EXPECT_TRUE(settings.LegacyMarketingEnabled());
    EXPECT_TRUE(settings.PersistentProgressEnabled);
    EXPECT_FALSE(settings.RemotePlayerDataEnabled());
    // An empty object reads as the default record, so a missing member means the default value,
    // not an error.
    EXPECT_EQ(ZanGmGameSettings(), ZanGmGameSettings::FromJson("{}"));
}

TEST(ZanGmGameSettingsTest, OverlayFromTheServerFollowsTheCopyRules) {
    // The server leaves out the store id, the remote-data and live-tune flags and sends a 0 minimum.
    auto settings = ComponentSettings();
    // A minimum of 0 counts as not given, so 1.2 stays, and so does the missing store id. Plain
    // flags have no such state: remote data and live tune were true and become false because the
    // answer omits them. A server that wants them on has to send them each time.
    settings.CopyFrom(
        ZanGmGameSettings::FromJson(R"({"minClientVersion":0,"pushEnabled":true,"supportLink":""})"));
    EXPECT_EQ(settings.AppStoreId(), "com.example.game");
    EXPECT_FLOAT_EQ(settings.MinClientVersion(), 1.2f);
    EXPECT_FALSE(settings.RemotePlayerDataEnabled());
    EXPECT_FALSE(settings.LiveTuneEnabled());
    EXPECT_TRUE(settings.PushEnabled());
    EXPECT_EQ(settings.supportLink, std::optional<std::string>(""));  // an empty text is a text
    EXPECT_TRUE(settings.PersistentProgressEnabled);

    // The second overlay works on the result of the first: given values now replace the kept ones,
    // and the unknown member is ignored.
    settings.CopyFrom(ZanGmGameSettings::FromJson(
        R"({"minClientVersion":1.5,"appStoreId":"id42","remotePlayerDataEnabled":true,"PersistentProgressEnabled":false,)"
        R"("adjustGiftEvent":"tok","unknown":[1,2]})"));
    EXPECT_FLOAT_EQ(settings.MinClientVersion(), 1.5f);
    EXPECT_EQ(settings.AppStoreId(), "id42");
    EXPECT_TRUE(settings.RemotePlayerDataEnabled());
    EXPECT_EQ(settings.AdjustGiftEventToken(), "tok");
    EXPECT_TRUE(settings.PersistentProgressEnabled);  // never taken from the server
}

TEST(ZanGmGameSettingsTest, EngineFormListsEveryFieldInOrderWithShortestFloats) {
    ZanGmGameSettings settings("store", false, true, true);
    // As a float this is not exactly 1.18. The writer picks the shortest digits that read back to
    // the same float, so the text says 1.18 without a long tail.
    settings.minClientVersion = 1.18f;
    settings.adjustFirstOpenEvent = "open";
    // Unset texts are written as "", so a record read back from this text holds empty texts where
    // the first one had no value.
    EXPECT_EQ(
        settings.ToJson(),
        R"({"adjustFirstOpenEvent":"open","adjustFirstLevelCompletedEvent":"","adjustInterstitialAttemptEvent":"",)"
        R"("adjustInterstitialShowEvent":"","adjustRewardedShowEvent":"","adjustGiftEvent":"","minClientVersion":1.18,)"
        R"("appStoreId":"store","trackProgress":false,"pushEnabled":false,"liveTuneEnabled":false,)"
        R"("leaderboardEnabled":false,"legacyMarketingEnabled":false,"remotePlayerDataEnabled":true,"supportLink":"",)"
        R"("assetBundleBaseUrl":"","PersistentProgressEnabled":true})");
    const auto read = ZanGmGameSettings::FromJson(settings.ToJson());
    EXPECT_EQ(read.minClientVersion, 1.18f);
    EXPECT_EQ(read.appStoreId, std::optional<std::string>("store"));
    EXPECT_TRUE(read.remotePlayerDataEnabled);
}

TEST(ZanGmGameSettingsTest, AnswersThatDoNotFitTheRecordRaiseAFormError) {
    // Flags, texts and numbers must have their own JSON type, so "true" and "1.5" in quotes are
    // refused. 1e39 is a proper number but exceeds the largest float, about 3.4e38, and must not
    // turn into infinity.
    for (const char* text : {"", "[]", "{\"remotePlayerDataEnabled\":\"true\"}", "{\"appStoreId\":5}",
                             "{\"minClientVersion\":\"1.5\"}", "{\"minClientVersion\":1e39}"}) {
        EXPECT_THROW(ZanGmGameSettings::FromJson(text), engine::JsonFormError) << text;
    }
    // Null is an absent text.
    EXPECT_FALSE(ZanGmGameSettings::FromJson(R"({"appStoreId":null})").appStoreId.has_value());
}

}  // namespace
