/*
 * Fills one shared provider with settings from the handshake answer or, when no connection comes
 * about, from the copy in the preferences, and answers typed lookups from them. Shared makes the
 * provider and subscribes it; from there YolGmOnInitialized leads to the server's text and
 * YolGmOnStatusChanged to the stored one. Each path ends in SetRemoteSettingsReceived, and
 * _settings has to be assigned before that call because it notifies listeners at once. The getters
 * look the key up through Find and convert what it returns with SettingValues.
 */
#include "backend/remote/ZanGmRemoteSettings.h"

#include <exception>
#include <utility>

#include "backend/core/JsonMembers.h"
#include "backend/remote/SettingValues.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Prefs.h"

namespace ZantraGM {
namespace {

constexpr const char* kNotReceived = "YolRemoteSettings did NOT received!";
constexpr const char* kNotList = "Incoming object is NOT list!!!!";

// The decoder sits beside the provider and not inside it, so it can be installed before the
// provider exists.
struct RemoteSettingsState {
    std::shared_ptr<ZanGmRemoteSettings> provider;
    ZanGmRemoteSettings::SettingsTextDecoder decoder;
};

RemoteSettingsState& State() {
    static engine::ProcessLocal<RemoteSettingsState> state;
    return *state;
}

}  // namespace

// The reference owns nothing: it is good only while a shared pointer, such as the one in State(),
// holds the provider.
ZanRemoteSettingsProvider& ZanGm::RemoteSettings() {
    return *ZanGmRemoteSettings::Shared();
}

std::shared_ptr<ZanGmRemoteSettings> ZanGmRemoteSettings::Shared() {
    auto& state = State();
    if (!state.provider) {
        state.provider = std::make_shared<ZanGmRemoteSettings>(ConstructionToken{});
        // Subscribing cannot move into the constructor: shared_from_this works only once a shared
        // pointer owns the object. The provider is also stored first, so a nested call to Shared
        // finds it and makes no second one.
        state.provider->Subscribe();
    }
    return state.provider;
}

void ZanGmRemoteSettings::SetSettingsTextDecoder(SettingsTextDecoder decoder) {
    State().decoder = std::move(decoder);
}

ZanGmRemoteSettings::ZanGmRemoteSettings(ConstructionToken) {}

void ZanGmRemoteSettings::Subscribe() {
    // The handlers hold the provider weakly: a process reset drops the provider while ZanGm's events may
    // still be raised once more.
    std::weak_ptr<ZanGmRemoteSettings> weakSelf =
        std::static_pointer_cast<ZanGmRemoteSettings>(shared_from_this());
    // Both handlers are kept in members because the same handlers are needed again to unsubscribe.
    onInitialized_ = ZanGm::InitializedEvent::Handler::Wrap(
        [weakSelf](const ZanGm::Parameters& parameters, const ZanGmGameSettings& gameSettings) {
            if (const auto self = weakSelf.lock()) self->YolGmOnInitialized(parameters, gameSettings);
        });
    onStatusChanged_ =
        engine::Event<InitializationStatus>::Handler::Wrap([weakSelf](InitializationStatus status) {
            if (const auto self = weakSelf.lock()) self->YolGmOnStatusChanged(status);
        });
    ZanGm::Initialized().Subscribe(onInitialized_);
    ZanGm::StatusChanged().Subscribe(onStatusChanged_);
}

void ZanGmRemoteSettings::Unsubscribe() {
    ZanGm::Initialized().Unsubscribe(onInitialized_);
    ZanGm::StatusChanged().Unsubscribe(onStatusChanged_);
}

void ZanGmRemoteSettings::YolGmOnInitialized(const ZanGm::Parameters& parameters, const ZanGmGameSettings&) {
    // Leaving both events first means that a later Failed status cannot replace the server's
    // settings with the stored copy.
    Unsubscribe();

    // An answer that is not an object is treated as one without the member, so both end in the
    // branch below.
    const auto entry = parameters.is_object() ? parameters.find(_remoteSettingsKey) : parameters.end();
    if (entry == parameters.end() || entry->is_null()) {
        // Nothing new to hold, but the start-up gate waits for this provider: go on with no settings.
        Log().Error("The handshake answer carries no settings; going on without them.");
        // An empty object reported as received makes lookups return their defaults without the
        // "not received" error. The preference entry is not touched, so a later offline start can
        // still use it.
        _settings = engine::Json::object();
        SetRemoteSettingsReceived(true);
        return;
    }
    if (!entry->is_string()) {
        Log().Error("The handshake answer's settings are not a text; going on without them.");
        _settings = engine::Json::object();
        SetRemoteSettingsReceived(true);
        return;
    }

    const auto& text = entry->get_ref<const std::string&>();
    std::string decoded;
    // An empty std::function tests false, so without a decoder the text is taken as it stands.
    if (const auto& decoder = State().decoder) {
        try {
            decoded = decoder(text);
        } catch (const std::exception& e) {
            // The stored copy stays: it is the last settings text that could be read.
            Log().Error(std::string("The handshake answer's settings could not be opened: ") + e.what());
            _settings = engine::Json::object();
            SetRemoteSettingsReceived(true);
            return;
        }
    } else {
        decoded = text;
    }
    ReceiveSettingsText(decoded);
}

void ZanGmRemoteSettings::ReceiveSettingsText(const std::string& decodedText) {
    _settings = ParseSettings(decodedText, "the server's settings");
    // The text itself is stored, not the parsed object, so an offline start reads it through the
    // same ParseSettings. It is written before the listeners run.
    engine::Prefs::SetString(_remoteSettingsKey, decodedText);
    SetRemoteSettingsReceived(true);
}

void ZanGmRemoteSettings::YolGmOnStatusChanged(InitializationStatus status) {
    if (status != InitializationStatus::WaitingToConnectInternet && status != InitializationStatus::Failed)
        return;
    // Only StatusChanged is left, which makes the fallback happen once. The Initialized
    // subscription stays, so a handshake that succeeds later still replaces the offline settings.
    ZanGm::StatusChanged().Unsubscribe(onStatusChanged_);
    InitializeInOfflineMode();
}

// Without a stored copy _settings stays as it is and the flag becomes false, so lookups log an
// error and give their defaults. Listeners are notified in either case.
void ZanGmRemoteSettings::InitializeInOfflineMode() {
    const bool stored = engine::Prefs::HasKey(_remoteSettingsKey);
    if (stored)
        _settings = ParseSettings(engine::Prefs::GetString(_remoteSettingsKey), "the stored settings");
    SetRemoteSettingsReceived(stored);
}

engine::Json ZanGmRemoteSettings::ParseSettings(std::string_view text, std::string_view source) const {
    try {
        return JsonMembers::ParseObject(text, source);
    } catch (const engine::JsonFormError& e) {
        Log().Error(e.what());
        // _settings must stay an object, because Find searches it by key without checking its
        // kind.
        return engine::Json::object();
    }
}

// The pointer leads into _settings and is good only until _settings is next assigned, so the
// getters use it at once and do not keep it.
const engine::Json* ZanGmRemoteSettings::Find(const std::string& key) const {
    if (!IsRemoteSettingsReceived()) {
        Log().Error(kNotReceived);
        return nullptr;
    }
    const auto it = _settings.find(key);
    if (it == _settings.end() || it->is_null()) return nullptr;
    return &*it;
}

bool ZanGmRemoteSettings::HasKey(const std::string& key) const {
    return Find(key) != nullptr;
}

// The default stands for a missing key only. A value that is present but does not parse as a whole
// number, such as "abc", gives 0 and not the default.
std::int32_t ZanGmRemoteSettings::GetInt(const std::string& key, std::int32_t defaultValue) const {
    const auto* value = Find(key);
    if (!value) return defaultValue;
    return SettingValues::ParseIntText(SettingValues::SettingText(*value)).value_or(0);
}

float ZanGmRemoteSettings::GetFloat(const std::string& key, float defaultValue) const {
    const auto* value = Find(key);
    if (!value) return defaultValue;
    return SettingValues::ParseFloatText(SettingValues::SettingText(*value)).value_or(0.0f);
}

// The value is judged by its text: JSON true becomes "True" and parses in any letter case, while
// the number 1 becomes "1", which does not parse and gives false.
bool ZanGmRemoteSettings::GetBool(const std::string& key, bool defaultValue) const {
    const auto* value = Find(key);
    if (!value) return defaultValue;
    return SettingValues::ParseBoolText(SettingValues::SettingText(*value)).value_or(false);
}

// An object or array under the key counts as present, so it gives the empty text and not the
// default.
std::string ZanGmRemoteSettings::GetString(const std::string& key, std::string defaultValue) const {
    const auto* value = Find(key);
    if (!value) return defaultValue;
    return SettingValues::SettingText(*value);
}

template <class T>
std::vector<T> ZanGmRemoteSettings::GetArrayOf(const std::string& key,
                                               const std::vector<T>& defaultValue) const {
    const auto* value = Find(key);
    if (!value) return defaultValue;
    if (!value->is_array()) {
        Log().Error(kNotList);
        return defaultValue;
    }
    std::vector<T> converted;
    for (const auto& element : *value) {
        // Elements that do not convert are left out, so [1, null, "3"] read as whole numbers gives
        // 1 and 3, and positions may shift against the server's array.
        if (auto item = SettingValues::ConvertElement<T>(element)) converted.push_back(std::move(*item));
    }
    // An empty array, or one in which no element converts, gives the default, so the server cannot
    // clear a list whose default has entries.
    return converted.empty() ? defaultValue : converted;
}

// Virtual functions cannot be templates, so each element type has its own overload, and all of
// them forward to GetArrayOf.
std::vector<std::int32_t> ZanGmRemoteSettings::GetArray(const std::string& key,
                                                        const std::vector<std::int32_t>& defaultValue) const {
    return GetArrayOf(key, defaultValue);
}
std::vector<float> ZanGmRemoteSettings::GetArray(const std::string& key,
                                                 const std::vector<float>& defaultValue) const {
    return GetArrayOf(key, defaultValue);
}
std::vector<bool> ZanGmRemoteSettings::GetArray(const std::string& key,
                                                const std::vector<bool>& defaultValue) const {
    return GetArrayOf(key, defaultValue);
}
std::vector<std::string> ZanGmRemoteSettings::GetArray(const std::string& key,
                                                       const std::vector<std::string>& defaultValue) const {
    return GetArrayOf(key, defaultValue);
}

}  // namespace ZantraGM
