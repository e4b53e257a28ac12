#pragma once

#include <sys/types.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace e2e {

// The development backend as a user starts it: the program tondera_devserver in a process of its own, on a
// free port of 127.0.0.1, keeping its devices in a directory. Stopped (SIGTERM, then waited for) when it
// goes out of scope. With a settings file, every handshake hands out those remote settings.
class DevServerProcess {
  public:
    // Starts the program and waits for it to say where it listens; std::runtime_error when it does not
    // (with its exit code when it stopped).
    explicit DevServerProcess(const std::filesystem::path& dataDirectory,
                              const std::optional<std::filesystem::path>& settingsFile = std::nullopt);
    ~DevServerProcess();
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    const std::string& BaseUrl() const { return url_; }
    // The one device the server keeps (the machine's: every run of a test plays on it), none before the
    // first handshake.
    std::optional<std::string> OnlyDevice() const;
    // The server's record of the device (player id, token, deltas applied, "data": its copy of the player
    // data as JSON text), as the server keeps it in its directory; none for a device it has no record of.
    std::optional<nlohmann::json> Record(const std::string& deviceId) const;
    // Everything the program wrote to its standard output and error (for messages).
    std::string Output() const;

  private:
    std::filesystem::path data_;
    std::filesystem::path output_;
    pid_t pid_ = -1;
    std::string url_;
};

}  // namespace e2e
