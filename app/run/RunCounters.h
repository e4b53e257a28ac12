#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/economy/MiniGames.h"
#include "platform/http/HttpRequest.h"

namespace app {

// What the run counts while it plays, for its summary: activities ended (and their kinds), adverts started,
// and the backend session reports posted and accepted. It follows the game's own events and the HTTP
// client's requests, so it sees what the game did, not what a caller hoped it would do. Started after
// the process state is fresh; a process-state reset ends it.
class RunCounters {
  public:
    // Closed: every request is refused on the device, as a transfer without a connection fails, so that
    // an offline run sends nothing whatever a service tries.
    enum class Network { Open, Closed };
    void Start(Network network);

    int ActivitiesPlayed() const { return activities_; }
    // The kinds of the activities played, or-ed together.
    int ActivityKinds() const { return kinds_; }
    int AdvertsShown() const { return adverts_; }
    int ReportsSent() const { return static_cast<int>(reports_.size()); }
    // Reports the server answered with success.
    int ReportsAcknowledged() const;
    // Requests sent and not answered yet.
    int RequestsInFlight() const;
    // The player-data export as it stood when the last session report was posted (the delta it carries
    // was made from it); none before a report.
    const std::optional<std::string>& ReportedPlayerData() const { return reported_; }

  private:
    void OnActivityEnded(game::MiniGames kind);
    void OnRequestSent(const std::shared_ptr<platform::HttpRequest>& request);

    int activities_ = 0;
    int kinds_ = 0;
    int adverts_ = 0;
    std::vector<std::shared_ptr<platform::HttpRequest>> reports_;
    std::vector<std::weak_ptr<platform::HttpRequest>> inFlight_;
    std::optional<std::string> reported_;
};

}  // namespace app
