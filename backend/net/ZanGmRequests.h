#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http/HttpForm.h"
#include "platform/http/HttpRequest.h"

namespace ZantraGM {

// One path under the tracker address with the transport settings its sender uses. A setting left as
// none (or a timeout of 0) is the HTTP client's default.
struct TrackerPath {
    std::string_view Path;
    int TimeoutSeconds = 0;
    std::optional<bool> ChunkedTransfer;
    std::optional<bool> UseHttpContinue;
};

// The request forms of the backend client: the common form every post begins with, the tracker paths
// with their settings, and the POST of a form to one of them.
class ZanGmRequests {
  public:
    // The client interface version, sent as "clientApiVersion".
    static constexpr double ClientApiVersion = 1.3;

    static constexpr TrackerPath Initialize{"/initialize", 5, false, false};
    // The handshake's time-out once an attempt has failed.
    static constexpr int InitializeRetryTimeoutSeconds = 10;
    static constexpr TrackerPath SetPlayerProperty{"/setPlayerProperty", 0, std::nullopt, std::nullopt};
    static constexpr TrackerPath DeleteRemotePlayerData{"/deleteRemotePlayerData", 0, std::nullopt,
                                                        std::nullopt};
    static constexpr TrackerPath UpdateSessionData{"/updateSessionData", 10, std::nullopt, false};
    static constexpr TrackerPath UpdateSessionDataSuccess{"/updateSessionDataSuccess", 10, std::nullopt,
                                                          false};
    static constexpr TrackerPath UpdateSession{"/updateSession", 0, std::nullopt, false};
    static constexpr TrackerPath UpdatePlayerAppsFlyerAttributes{"/updatePlayerAppsFlyerAttributes", 10,
                                                                 std::nullopt, false};
    static constexpr TrackerPath UpdatePlayerPushAttributes{"/updatePlayerPushAttributes", 10, std::nullopt,
                                                            false};
    static constexpr TrackerPath UpdatePlayerAdvertiserId{"/updatePlayerAdvertiserId", 10, std::nullopt,
                                                          false};
    static constexpr TrackerPath UpdatePlayerProgress{"/updatePlayerProgress", 30, false, false};
    static constexpr TrackerPath Performance{"/performance", 0, false, false};

    // The server-time query, a GET under the base address (not the tracker address).
    static constexpr std::string_view GetServerTimePath = "/getServerTime";

    ZanGmRequests() = delete;

    // ClientApiVersion in the invariant culture: "1.3".
    static std::string ClientApiVersionText();

    // A new common form: "clientApiVersion", "secretKey" (the component key, or the server's token once
    // it has replaced the key), "gameId" in decimal digits, in this order. Senders append their fields.
    static platform::HttpForm CreateRequest(std::string_view secretKey, int gameId);

    // A POST of the form to trackerUrl + path.Path with the path's settings; a timeoutSeconds above 0
    // replaces the path's time-out (the handshake after a failure). Not sent yet.
    static std::shared_ptr<platform::HttpRequest> CreatePost(std::string_view trackerUrl,
                                                             const TrackerPath& path,
                                                             const platform::HttpForm& form,
                                                             int timeoutSeconds = 0);

    // The GET of baseUrl + "/getServerTime" with the header "Content-Type: application/json" and the
    // time-out.
    static std::shared_ptr<platform::HttpRequest> CreateServerTimeRequest(std::string_view baseUrl,
                                                                          int timeoutSeconds);
};

}  // namespace ZantraGM
