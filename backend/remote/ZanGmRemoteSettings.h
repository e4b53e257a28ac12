#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "backend/client/ZanGm.h"
#include "backend/core/ZanGmGameSettings.h"
#include "backend/remote/ZanRemoteSettingsProvider.h"
#include "engine/json/JsonUtility.h"

namespace ZantraGM {

// The backend client's remote-settings provider. It takes the settings object from the handshake's
// answer (its "settings" member, one text holding JSON), keeps the decoded text in the preference
// "settings", and falls back to that copy once, when the handshake waits for a connection or fails.
//
// Made on first use (ZanGm::RemoteSettings(), or the first remote variable with a key), it subscribes to
// ZanGm::Initialized and ZanGm::StatusChanged at once; the backend controller makes its first remote
// variable before anything else exists, so the provider is the first listener of both and every remote
// variable holds its server value before the rest of the client hears of the answer.
class ZanGmRemoteSettings final : public ZanRemoteSettingsProvider {
  public:
    // Opens the "settings" text of an answer: the payload envelope's decode when the client holds a
    // payload key, the text itself otherwise. Throws when the text cannot be opened.
    using SettingsTextDecoder = std::function<std::string(const std::string& settingsText)>;

    // The name of the answer's member and of the preference entry.
    static constexpr std::string_view _remoteSettingsKey = "settings";

    // The one provider, made (and subscribed) on the first call.
    static std::shared_ptr<ZanGmRemoteSettings> Shared();

    // The handshake installs the decoder of the payload envelope; until it does (and after a process
    // reset) answer texts are taken as they stand.
    static void SetSettingsTextDecoder(SettingsTextDecoder decoder);

    bool HasKey(const std::string& key) const override;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const override;
    float GetFloat(const std::string& key, float defaultValue) const override;
    bool GetBool(const std::string& key, bool defaultValue) const override;
    std::string GetString(const std::string& key, std::string defaultValue) const override;
    std::vector<std::int32_t> GetArray(const std::string& key,
                                       const std::vector<std::int32_t>& defaultValue) const override;
    std::vector<float> GetArray(const std::string& key,
                                const std::vector<float>& defaultValue) const override;
    std::vector<bool> GetArray(const std::string& key, const std::vector<bool>& defaultValue) const override;
    std::vector<std::string> GetArray(const std::string& key,
                                      const std::vector<std::string>& defaultValue) const override;
    using ZanRemoteSettingsProvider::GetArray;

    // Receipt from the handshake, run inside ZanGm::Initialized: leaves both subscriptions, opens the
    // answer's "settings" text and takes it (ReceiveSettingsText). An answer without settings, or with
    // settings that cannot be opened, counts as an empty settings object; the stored copy stays as it was.
    void YolGmOnInitialized(const ZanGm::Parameters& parameters, const ZanGmGameSettings& gameSettings);
    // Status watch: on WaitingToConnectInternet or Failed, leaves StatusChanged and starts offline.
    void YolGmOnStatusChanged(InitializationStatus status);
    // Takes the stored copy when there is one; RemoteSettingsReceived(whether there was one).
    void InitializeInOfflineMode();

    // Takes an opened (decoded) settings text from the server: a JSON object becomes the settings, any
    // other text leaves none; the text is stored as the offline copy; RemoteSettingsReceived(true).
    void ReceiveSettingsText(const std::string& decodedText);

    // The settings held now (an object, empty when none).
    const engine::Json& Settings() const { return _settings; }

    // Made through Shared() only.
    struct ConstructionToken {
        explicit ConstructionToken() = default;
    };
    explicit ZanGmRemoteSettings(ConstructionToken);

  private:
    void Subscribe();
    void Unsubscribe();
    // The stored value for the key, or none while nothing is received (logged) or when the key is absent
    // or null.
    const engine::Json* Find(const std::string& key) const;
    template <class T>
    std::vector<T> GetArrayOf(const std::string& key, const std::vector<T>& defaultValue) const;
    // A settings text as an object; any failure is logged and gives an empty object.
    engine::Json ParseSettings(std::string_view text, std::string_view source) const;

    engine::Json _settings = engine::Json::object();
    ZanGm::InitializedEvent::Handler onInitialized_;
    engine::Event<InitializationStatus>::Handler onStatusChanged_;
};

}  // namespace ZantraGM
