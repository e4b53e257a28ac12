/*
 * Keeps the identity of this install in two places: members that live as long as the object, and
 * preference entries that outlast the process and are reached through static methods. Construction
 * settles the device id, the first-run mark and the advertising id, in that order. Later a
 * handshake token passes through IsUsableToken and SecurityKeyFor to replace the secret key and
 * make the payload key. The advertising-id event and the fixed key part are shared by the whole
 * process, so they work without an instance.
 */
#include "backend/identity/ZanGmConfig.h"

#include <stdexcept>
#include <utility>

#include "backend/client/ZanGm.h"
#include "backend/identity/ZanGmDateText.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/NumberFormat.h"
#include "foundation/device/DeviceUtility.h"
#include "platform/device/SystemLocale.h"
#include "platform/tracking/AdvertisingIdClient.h"

namespace ZantraGM {
namespace {

// These names are what existing installs have stored. Renaming one makes its old value
// unreachable: a new kIsFirstTimeKey, for example, would make the next start count as a first run.
constexpr std::string_view kAdvertisingIdKey = "gmAdvertisingId";
constexpr std::string_view kAdvertisingIdUpdatedKey = "gmAdvertisingIdUpdated";
constexpr std::string_view kConversionDataKey = "gmConversionData";
constexpr std::string_view kRefSourceKey = "gmRefSource";
constexpr std::string_view kRefCampaignKey = "gmRefCampaign";
constexpr std::string_view kRefAdGroupKey = "gmRefAdGroup";
constexpr std::string_view kRefCreativeKey = "gmRefCreative";
constexpr std::string_view kPushTokenKey = "gmPushToken";
constexpr std::string_view kIsPushTokenSentKey = "gmIsPushTokenSent";
constexpr std::string_view kIsAttributionUpdatedKey = "gmIsAttributionUpdated";
constexpr std::string_view kInitialLaunchTimeKey = "gmInitialLaunchTime";
constexpr std::string_view kLastActiveAtKey = "gmLastActiveAt";
constexpr std::string_view kDeviceIdKey = "gmDeviceId";
constexpr std::string_view kTestDeviceKey = "testDevice";
constexpr std::string_view kIsFirstTimeKey = "gmIsFirstTime";

constexpr int kIosPlatformId = 1;
constexpr int kAndroidPlatformId = 2;
// Length of each half of the payload key: 8 from the fixed part and 8 from the token fill the 16
// bytes of PayloadKey. It can't change alone; with 7 the joined text would have 14 characters and
// the copy loop in SecurityKeyFor would read past its end.
constexpr std::size_t kKeyPartLength = 8;
// The default of the fixed key part, the value the backend was set up with.
constexpr std::string_view kDefaultPayloadKeyPart = "tNd7Rq2k";

struct ConfigState {
    engine::Event<> advertisingIdReceived;
    std::string payloadKeyPart{kDefaultPayloadKeyPart};
};

// Built on first use, so the static methods can be called before a ZanGmConfig exists.
ConfigState& State() {
    static engine::ProcessLocal<ConfigState> state;
    return *state;
}

// The cast matters where char is signed: a byte such as 0xC3 would be negative there and would
// pass as less than 0x80. The empty text counts as ASCII.
bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool ReadFlag(std::string_view key) {
    return engine::Prefs::GetInt(key, 0) == 1;
}
void WriteFlag(std::string_view key, bool value) {
    engine::Prefs::SetInt(key, value ? 1 : 0);
}

// The fallback is not stored, so while an entry is missing or unreadable each call gives a later
// time.
engine::DateTime ReadDate(std::string_view key) {
    if (engine::Prefs::HasKey(key)) {
        if (auto date = ZanGmDateText::Parse(engine::Prefs::GetString(key))) return *date;
    }
    return engine::DateTime::UtcNow();
}

// The leading "major.minor" (or "major") of a version text, for texts such as "1.0.0".
std::optional<float> LeadingVersionNumber(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    if (n == 0) return std::nullopt;
    // The point is taken only when a digit follows it: "1.18.3" gives "1.18", while "1." and "1.x"
    // give "1". A text that starts with something other than a digit, such as "v2", has already
    // returned none.
    if (n + 1 < text.size() && text[n] == '.' && text[n + 1] >= '0' && text[n + 1] <= '9') {
        ++n;
        while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    }
    float value = 0.0f;
    if (!engine::NumberFormat::TryParseFloat(text.substr(0, n), value, engine::Culture::Invariant()))
        return std::nullopt;
    return value;
}

bool TryParseVersion(std::string_view text, float& value) {
    return engine::NumberFormat::TryParseFloat(text, value, engine::Culture::Invariant());
}

}  // namespace

// Initialises the record from stored values first and from the device where nothing is stored. A
// first run writes the device id, the first-run mark and the launch time, so later runs find them.
ZanGmConfig::ZanGmConfig(int gameId, std::string secretKey)
    : log_("ZanGmConfig", ZantraLog::DebugLevels::Debug), gameId_(gameId), secretKey_(std::move(secretKey)) {
    // The saved id wins over what the device reports now, so the install keeps its identity even
    // if the device's answer changes. The device is asked only when nothing is saved.
    deviceId_ = SavedDeviceId();
    if (deviceId_.empty()) {
        deviceId_ = ZantraUtils::DeviceUtility::GetDeviceUniqueId();
        SetSavedDeviceId(deviceId_);
    }

    language_ = platform::SystemLocale::Get().SystemLanguage();
    deviceModel_ = ZantraUtils::DeviceUtility::GetDeviceModel();
    deviceOs_ = ZantraUtils::DeviceUtility::GetDeviceOs();

    // The presence of the entry is the mark, not its value; the 0 written below already makes the
    // next start a later session. The launch time is written in the same branch, so later starts
    // leave it as it was and UserAge can count from it.
    if (engine::Prefs::HasKey(kIsFirstTimeKey)) {
        isFirstSession_ = false;
    } else {
        isFirstSession_ = true;
        engine::Prefs::SetInt(kIsFirstTimeKey, 0);
        SetInitialLaunchTime(engine::DateTime::UtcNow());
    }

    // Parsed here only to decide on the warning; the number isn't kept, and ClientVersion parses
    // the text again on each call. For "1.18.3" the warning reports 1.18.
    float version = 0.0f;
    if (!TryParseVersion(engine::Application::Version(), version)) {
        engine::Log::Warning(log_.ComponentName() + ": The application version \"" +
                             engine::Application::Version() +
                             "\" is not a plain decimal number; the client reports " +
                             engine::NumberFormat::ShortestRoundTrip(ClientVersion()) + ".");
    }

    // This can raise AdvertisingIdReceived before the constructor returns, so a listener must
    // subscribe before the record is built to hear of this first read, and can't yet count on the
    // finished object being available to it.
    ReadAdvertisingId();
}

int ZanGmConfig::PlatformId() const {
    switch (engine::Application::Platform()) {
        case engine::RuntimePlatform::IPhonePlayer:
            return kIosPlatformId;
        case engine::RuntimePlatform::Android:
            return kAndroidPlatformId;
        default:
            return ZanGm::SimulatePlatform;
    }
}

int ZanGmConfig::UserAge() const {
    const engine::TimeSpan age = engine::DateTime::UtcNow() - InitialLaunchTime();
    // Integer division of ticks drops the part day: 2 days 23 hours gives 2. With no stored launch
    // time both times are about now, and the result is 0.
    return static_cast<int>(age.Ticks / engine::TimeSpan::TicksPerDay);
}

// The whole text is tried first and its leading part only if that fails, so "1.18" and "1.18.3"
// both give 1.18, and "beta" gives 0.
float ZanGmConfig::ClientVersion() const {
    const std::string& text = engine::Application::Version();
    float version = 0.0f;
    if (TryParseVersion(text, version)) return version;
    return LeadingVersionNumber(text).value_or(0.0f);
}

std::string ZanGmConfig::Locale() const {
    return platform::SystemLocale::Get().UiCultureName();
}

// The length test comes first, so the part checked is a full 8 characters. Characters after the
// eighth may be anything, because they don't enter the payload key.
bool ZanGmConfig::IsUsableToken(std::string_view token) {
    return token.size() >= kKeyPartLength && IsAscii(token.substr(0, kKeyPartLength));
}

bool ZanGmConfig::UpdateSecretKeyAndGenerateSecurityKey(std::string_view token) {
    // Tested before either member is assigned, so the secret key and the payload key change
    // together or not at all.
    if (!IsUsableToken(token)) {
        log_.Error("The server's token is too short or not ASCII to make the payload key; the key is kept.",
                   "UpdateSecretKeyAndGenerateSecurityKey");
        return false;
    }
    secretKey_ = std::string(token);
    securityKey_ = SecurityKeyFor(token);
    return true;
}

// Joins the fixed part and the token's first 8 characters and copies them byte for byte; there is
// no hashing. The index stays in range because SetPayloadKeyPart accepts only 8 characters and
// IsUsableToken demands at least 8.
std::optional<ZanGmConfig::PayloadKey> ZanGmConfig::SecurityKeyFor(std::string_view token) {
    if (!IsUsableToken(token)) return std::nullopt;
    const std::string keyText = State().payloadKeyPart + std::string(token.substr(0, kKeyPartLength));
    PayloadKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(keyText[i]);
    return key;
}

// Affects only keys made afterwards: a payload key that a record already holds stays as it is
// until the next token is applied. A rejected part throws before the stored one is touched.
void ZanGmConfig::SetPayloadKeyPart(std::string keyPart) {
    if (keyPart.size() != kKeyPartLength || !IsAscii(keyPart))
        throw std::invalid_argument("The payload key part must be 8 ASCII characters.");
    State().payloadKeyPart = std::move(keyPart);
}

engine::Event<>& ZanGmConfig::AdvertisingIdReceived() {
    return State().advertisingIdReceived;
}

// A failed read leaves the stored id and the received flag unchanged. The result is the platform's
// own text, so for the all-zero id it differs from AdvertisingId(), which then reads empty.
std::string ZanGmConfig::GetAdvertisingId() {
    std::optional<std::string> id = platform::AdvertisingIdClient::Get().GetAdvertisingId();
    if (!id) return {};
    OnAdvertisingIdReceived(*id, false, {});
    return *id;
}

void ZanGmConfig::ReadAdvertisingId() {
    GetAdvertisingId();
}

// The flag is set before the all-zero test because an opted-out answer is still an answer. The id
// is stored before the event is raised, so listeners can read it through AdvertisingId().
void ZanGmConfig::OnAdvertisingIdReceived(const std::string& advertisingId, bool, const std::string&) {
    isAdvertisingIdReceived_ = true;
    if (advertisingId == ZeroAdvertisingId) {
        SetAdvertisingId({});
        return;
    }
    SetAdvertisingId(advertisingId);
    AdvertisingIdReceived().Raise();
}

// "Organic" is only returned, not stored, so RefSource() still reads empty afterwards.
std::string ZanGmConfig::GetNonEmptyRefSource() {
    std::string source = RefSource();
    return source.empty() ? "Organic" : source;
}

std::string ZanGmConfig::AdvertisingId() {
    return engine::Prefs::GetString(kAdvertisingIdKey);
}
// Leaves the IsAdvertisingIdUpdated entry alone; a caller that stores a different id has to set
// that flag itself.
void ZanGmConfig::SetAdvertisingId(const std::string& value) {
    engine::Prefs::SetString(kAdvertisingIdKey, value);
}
bool ZanGmConfig::IsAdvertisingIdUpdated() {
    return ReadFlag(kAdvertisingIdUpdatedKey);
}
void ZanGmConfig::SetIsAdvertisingIdUpdated(bool value) {
    WriteFlag(kAdvertisingIdUpdatedKey, value);
}
std::string ZanGmConfig::ConversionData() {
    return engine::Prefs::GetString(kConversionDataKey);
}
void ZanGmConfig::SetConversionData(const std::string& value) {
    engine::Prefs::SetString(kConversionDataKey, value);
}
std::string ZanGmConfig::RefSource() {
    return engine::Prefs::GetString(kRefSourceKey);
}
void ZanGmConfig::SetRefSource(const std::string& value) {
    engine::Prefs::SetString(kRefSourceKey, value);
}
std::string ZanGmConfig::RefCampaign() {
    return engine::Prefs::GetString(kRefCampaignKey);
}
void ZanGmConfig::SetRefCampaign(const std::string& value) {
    engine::Prefs::SetString(kRefCampaignKey, value);
}
std::string ZanGmConfig::RefAdGroup() {
    return engine::Prefs::GetString(kRefAdGroupKey);
}
void ZanGmConfig::SetRefAdGroup(const std::string& value) {
    engine::Prefs::SetString(kRefAdGroupKey, value);
}
std::string ZanGmConfig::RefCreative() {
    return engine::Prefs::GetString(kRefCreativeKey);
}
void ZanGmConfig::SetRefCreative(const std::string& value) {
    engine::Prefs::SetString(kRefCreativeKey, value);
}
std::string ZanGmConfig::PushToken() {
    return engine::Prefs::GetString(kPushTokenKey);
}
// Likewise independent of IsPushTokenSent, which keeps its value when the token changes.
void ZanGmConfig::SetPushToken(const std::string& value) {
    engine::Prefs::SetString(kPushTokenKey, value);
}
bool ZanGmConfig::IsPushTokenSent() {
    return ReadFlag(kIsPushTokenSentKey);
}
void ZanGmConfig::SetIsPushTokenSent(bool value) {
    WriteFlag(kIsPushTokenSentKey, value);
}
bool ZanGmConfig::IsAttributionUpdated() {
    return ReadFlag(kIsAttributionUpdatedKey);
}
void ZanGmConfig::SetIsAttributionUpdated(bool value) {
    WriteFlag(kIsAttributionUpdatedKey, value);
}

engine::DateTime ZanGmConfig::InitialLaunchTime() {
    return ReadDate(kInitialLaunchTimeKey);
}
void ZanGmConfig::SetInitialLaunchTime(const engine::DateTime& value) {
    engine::Prefs::SetString(kInitialLaunchTimeKey, ZanGmDateText::Format(value.ToUniversalTime()));
}
engine::DateTime ZanGmConfig::LastActiveAt() {
    return ReadDate(kLastActiveAtKey);
}
// Writes the time as given, without the conversion to UTC that SetInitialLaunchTime makes.
void ZanGmConfig::SetLastActiveAt(const engine::DateTime& value) {
    engine::Prefs::SetString(kLastActiveAtKey, ZanGmDateText::Format(value));
}

// Empty until the first record is built, which is how the constructor knows that it has to ask the
// device.
std::string ZanGmConfig::SavedDeviceId() {
    return engine::Prefs::GetString(kDeviceIdKey);
}
void ZanGmConfig::SetSavedDeviceId(const std::string& value) {
    engine::Prefs::SetString(kDeviceIdKey, value);
}
bool ZanGmConfig::IsTestDevice() {
    return ReadFlag(kTestDeviceKey);
}
void ZanGmConfig::SetIsTestDevice(bool value) {
    WriteFlag(kTestDeviceKey, value);
}

}  // namespace ZantraGM
