#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "foundation/device/MediationType.h"
#include "foundation/log/ZanLog.h"

namespace ZantraGM {

// The identity record of this install and device: the backend game id and key, the payload key, the
// device id, model, system and language, the first-session flag and the A/B-test experiment, with typed
// access to the preference entries that the backend client's parts share. The backend controller builds
// one on its first frame; it lives until the process ends.
//
// The key, the token and the payload key are secrets: nothing here logs or shows them.
class ZanGmConfig {
  public:
    using PayloadKey = std::array<std::uint8_t, 16>;

    // The advertising id the Android ad services give when the user has opted out of ad tracking.
    static constexpr std::string_view ZeroAdvertisingId = "00000000-0000-0000-0000-000000000000";

    // Reads or creates the device id, marks the install's first run and reads the advertising id at once.
    ZanGmConfig(int gameId, std::string secretKey);
    ZanGmConfig(const ZanGmConfig&) = delete;
    ZanGmConfig& operator=(const ZanGmConfig&) = delete;

    int GameId() const { return gameId_; }
    // The controller's key until the handshake's token replaces it; every form carries it.
    const std::string& SecretKey() const { return secretKey_; }
    // The 16-byte payload key; none until a usable token has arrived.
    const std::optional<PayloadKey>& SecurityKey() const { return securityKey_; }
    bool IsEncryptedMessagingActive() const { return securityKey_.has_value(); }
    // An advertising-id answer arrived in this process (also the all-zero one).
    bool IsAdvertisingIdReceived() const { return isAdvertisingIdReceived_; }

    const std::string& DeviceId() const { return deviceId_; }
    const std::string& DeviceModel() const { return deviceModel_; }
    const std::string& DeviceOs() const { return deviceOs_; }
    // The system language in the engine's English words ("English").
    const std::string& Language() const { return language_; }
    // This process is the install's first run.
    bool IsFirstSession() const { return isFirstSession_; }

    // The A/B-test experiment and variant from the handshake; 0 until then.
    int ExperimentId() const { return experimentId_; }
    void SetExperimentId(int experimentId) { experimentId_ = experimentId; }
    int ExperimentVariant() const { return experimentVariant_; }
    void SetExperimentVariant(int experimentVariant) { experimentVariant_ = experimentVariant; }

    ZantraLog::ZanLog& Log() { return log_; }

    // Raised when a usable (not all-zero) advertising id has been stored.
    static engine::Event<>& AdvertisingIdReceived();

    // The platform the application reports: 1 on iOS, 2 on Android, ZanGm::SimulatePlatform elsewhere.
    int PlatformId() const;
    std::uint8_t Environment() const { return 3; }
    ZantraUtils::Models::MediationType MediationType() const {
        return ZantraUtils::Models::MediationType::Max;
    }
    // Whole days from InitialLaunchTime to now (UTC), the fraction cut off.
    int UserAge() const;
    // The application's version text as a single-precision number in the invariant culture ("1.18").
    // A text that is not a plain decimal number gives its leading "major.minor" part, or 0 when it has
    // none; the record logs that once, when it is built.
    float ClientVersion() const;
    // The current user-interface culture's name ("en-US").
    std::string Locale() const;

    // Replaces the key with the handshake's token and makes the payload key from the fixed key part and
    // the token's first 8 characters. A token that cannot make a 16-byte key (shorter than 8 characters,
    // or not ASCII in them) changes nothing: the error is logged (without the token) and false returned.
    bool UpdateSecretKeyAndGenerateSecurityKey(std::string_view token);
    // Whether the token can make a payload key, for callers that check an answer before applying it.
    static bool IsUsableToken(std::string_view token);
    // The payload key the token would make, without applying it (none for a token that cannot make
    // one), so that a caller can open an answer's envelopes before it commits any of the answer.
    static std::optional<PayloadKey> SecurityKeyFor(std::string_view token);

    // Reads the advertising id from the platform again; the empty text when the read fails.
    std::string GetAdvertisingId();
    // The platform's answer: marks the id received, stores it (the all-zero id as the empty text) and,
    // for a usable id, raises AdvertisingIdReceived. Only the first argument is used.
    void OnAdvertisingIdReceived(const std::string& advertisingId, bool trackingEnabled,
                                 const std::string& error);

    // The stored RefSource, or "Organic" when it is missing or empty.
    static std::string GetNonEmptyRefSource();

    // The fixed 8-character part of the payload key, agreed with the backend. A client setting: the
    // application may set it from its configuration; a process-state reset brings the default back.
    // std::invalid_argument unless it is 8 ASCII characters.
    static void SetPayloadKeyPart(std::string keyPart);

    // Preference entries. A text entry that is missing reads as the empty text; a flag reads true only
    // for a stored 1 and is written as 1 or 0; a date is written as the British long date and reads as
    // the current UTC time when it is missing or does not parse.
    static std::string AdvertisingId();
    static void SetAdvertisingId(const std::string& value);
    static bool IsAdvertisingIdUpdated();
    static void SetIsAdvertisingIdUpdated(bool value);
    static std::string ConversionData();
    static void SetConversionData(const std::string& value);
    static std::string RefSource();
    static void SetRefSource(const std::string& value);
    static std::string RefCampaign();
    static void SetRefCampaign(const std::string& value);
    static std::string RefAdGroup();
    static void SetRefAdGroup(const std::string& value);
    static std::string RefCreative();
    static void SetRefCreative(const std::string& value);
    static std::string PushToken();
    static void SetPushToken(const std::string& value);
    static bool IsPushTokenSent();
    static void SetIsPushTokenSent(bool value);
    static bool IsAttributionUpdated();
    static void SetIsAttributionUpdated(bool value);
    static engine::DateTime InitialLaunchTime();
    // Converted to UTC before it is written.
    static void SetInitialLaunchTime(const engine::DateTime& value);
    static engine::DateTime LastActiveAt();
    static void SetLastActiveAt(const engine::DateTime& value);
    static std::string SavedDeviceId();
    static void SetSavedDeviceId(const std::string& value);
    static bool IsTestDevice();
    static void SetIsTestDevice(bool value);

  private:
    void ReadAdvertisingId();

    ZantraLog::ZanLog log_;
    int gameId_ = 0;
    std::string secretKey_;
    std::optional<PayloadKey> securityKey_;
    bool isAdvertisingIdReceived_ = false;
    std::string deviceId_;
    std::string deviceModel_;
    std::string deviceOs_;
    std::string language_;
    bool isFirstSession_ = false;
    int experimentId_ = 0;
    int experimentVariant_ = 0;
};

}  // namespace ZantraGM
