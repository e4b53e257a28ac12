#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ZantraGM {

// The game settings that the backend client's parts consult: the switches the server sets per game, the
// minimum client version and a few texts. Built from the backend controller's component settings, then
// overlaid by the handshake answer's "gameSettings" (CopyFrom).
//
// Each field is stored under its own name, in declaration order, in the engine's JSON form. A text that a
// form leaves out is none (written as ""), which CopyFrom tells apart from an empty text.
struct ZanGmGameSettings {
    std::optional<std::string> adjustFirstOpenEvent;
    std::optional<std::string> adjustFirstLevelCompletedEvent;
    std::optional<std::string> adjustInterstitialAttemptEvent;
    std::optional<std::string> adjustInterstitialShowEvent;
    std::optional<std::string> adjustRewardedShowEvent;
    std::optional<std::string> adjustGiftEvent;
    float minClientVersion = 0.0f;
    std::optional<std::string> appStoreId;
    bool trackProgress = false;
    bool pushEnabled = false;
    bool liveTuneEnabled = false;
    bool leaderboardEnabled = false;
    bool legacyMarketingEnabled = false;
    bool remotePlayerDataEnabled = false;
    std::optional<std::string> supportLink;
    std::optional<std::string> assetBundleBaseUrl;
    // Given to progress tracking from the component settings; the server never sets it.
    bool PersistentProgressEnabled = false;

    // An empty record, as the JSON reader starts from.
    ZanGmGameSettings() = default;
    ZanGmGameSettings(std::string appStoreId, bool legacyMarketingEnabled, bool persistentProgressEnabled,
                      bool remotePlayerDataEnabled);

    // Texts read as "" when none.
    std::string AdjustFirstOpenEventToken() const { return adjustFirstOpenEvent.value_or(""); }
    std::string AdjustFirstLevelCompletedEvent() const { return adjustFirstLevelCompletedEvent.value_or(""); }
    std::string AdjustInterstitialAttemptEvent() const { return adjustInterstitialAttemptEvent.value_or(""); }
    std::string AdjustInterstitialShowEvent() const { return adjustInterstitialShowEvent.value_or(""); }
    std::string AdjustRewardedShowEvent() const { return adjustRewardedShowEvent.value_or(""); }
    std::string AdjustGiftEventToken() const { return adjustGiftEvent.value_or(""); }
    float MinClientVersion() const { return minClientVersion; }
    std::string AppStoreId() const { return appStoreId.value_or(""); }
    bool TrackProgress() const { return trackProgress; }
    bool PushEnabled() const { return pushEnabled; }
    bool LiveTuneEnabled() const { return liveTuneEnabled; }
    bool LeaderboardEnabled() const { return leaderboardEnabled; }
    bool LegacyMarketingEnabled() const { return legacyMarketingEnabled; }
    bool RemotePlayerDataEnabled() const { return remotePlayerDataEnabled; }
    std::string SupportLink() const { return supportLink.value_or(""); }
    std::string AssetBundleBaseUrl() const { return assetBundleBaseUrl.value_or(""); }

    // Overlays the server's record: texts only where it has one, the minimum version only when it is not
    // 0, the six flags always (a flag the server leaves out turns off), PersistentProgressEnabled never.
    void CopyFrom(const ZanGmGameSettings& gameSettings);

    // The engine's JSON form, compact; none texts are written as "".
    std::string ToJson() const;
    // A fresh record from the engine's JSON form: absent texts none, absent numbers 0, absent flags false,
    // unknown members ignored. engine::JsonFormError for a text that is not such an object, is too large,
    // or has a member of the wrong kind (a minimum version beyond the single-precision range among them).
    static ZanGmGameSettings FromJson(std::string_view text);

    bool operator==(const ZanGmGameSettings&) const = default;
};

}  // namespace ZantraGM
