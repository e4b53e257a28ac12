#pragma once

#include <string>

namespace content {

// This game's identity at the backend: its game id and the key the client sends until the handshake's
// token replaces it. Settings of the build, so that a build for another backend sets its own before the
// boot scene loads; nothing logs the key. A process-state reset brings the defaults back.
struct BackendSettings {
    int GameId = 118;
    std::string SecretKey = "tondera-client-key";
    // Whether the player data lives at the backend too: the game then starts only after the handshake,
    // from the server's copy. Off, so that the game starts without a server.
    bool RemotePlayerData = false;
};

const BackendSettings& Backend();
void SetBackend(BackendSettings settings);

}  // namespace content
