#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/json/JsonUtility.h"
#include "tests/support/backend/LoopbackServer.h"

namespace testsupport::backend {

// A backend for this game that speaks the client's protocol on 127.0.0.1, for trying the online road by
// hand (tondera_devserver) and for tests of whole runs. The handshake gives each device a player id, a
// token, the remote settings and the device's country, and returns the device's player data; each session
// report's player-data deltas are applied to that copy in the order of their counts, as the protocol's
// server does. Every device's record (player id, token, delta count, player data) is a file in the data
// directory, so a restart keeps it. Requests must carry the game's id and its key (the handshake) or the
// device's token (the rest).
class DevBackend {
  public:
    struct Settings {
        int Port = 0;  // 0: a free port
        std::filesystem::path DataDirectory;
        int GameId = 0;
        std::string SecretKey;
        // The remote settings every handshake hands out: setting names to values.
        engine::Json RemoteSettings = engine::Json::object();
        // The country the server places every device in. The advert engine decides consent by it and
        // starts no advert without a decision.
        std::string CountryCode = "GB";
    };
    // std::runtime_error when the port cannot be bound or the directory cannot be used;
    // std::invalid_argument when the remote settings are not an object of setting values.
    explicit DevBackend(Settings settings);
    ~DevBackend();
    DevBackend(const DevBackend&) = delete;
    DevBackend& operator=(const DevBackend&) = delete;

    // The remote settings kept in a file: a JSON object of setting names to values (texts, numbers,
    // booleans, lists of them, or null for "not set"). std::runtime_error, naming the file, when it cannot
    // be read or holds anything else.
    static engine::Json ReadRemoteSettings(const std::filesystem::path& file);

    int Port() const;
    std::string BaseUrl() const;

    // The device's copy of the player data (JSON object text), none for a device never seen.
    std::optional<std::string> PlayerData(const std::string& deviceId) const;
    // How many requests of the path (below the tracker, "/initialize") were answered with success.
    int Served(const std::string& path) const;

  private:
    struct Device;
    LoopbackAnswer Initialize(const ReceivedRequest& request);
    LoopbackAnswer SessionData(const ReceivedRequest& request);
    LoopbackAnswer Accept(const ReceivedRequest& request);
    Device* Sender(const ReceivedRequest& request);
    void Load();
    void Store(const Device& device) const;

    Settings settings_;
    mutable std::mutex mutex_;
    std::map<std::string, Device> devices_;
    std::map<std::string, int> served_;
    std::unique_ptr<LoopbackServer> server_;
};

}  // namespace testsupport::backend
