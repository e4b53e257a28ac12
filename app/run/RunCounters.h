#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/run/MeterReading.h"
#include "game/core/economy/MiniGames.h"
#include "platform/http/HttpRequest.h"

namespace app {

// What the run counts while it plays, for its summary: activities ended (and their kinds, and those that
// paid), adverts started, the backend session reports posted and accepted, journeys ended, and the most
// plots and regions open at once. It follows the game's own events and the HTTP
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

    // Journeys that reached their end (the world's reset after the ship's ride).
    int JourneysEnded() const { return journeys_; }
    // The kinds of activity that paid while they ran (calories, energy or coins rose), or-ed together.
    int PaidKinds() const { return paidKinds_; }
    // The most plots open and regions unlocked at once during the run: a journey's end closes them again.
    int MostPlots() const { return mostPlots_; }
    int MostRegions() const { return mostRegions_; }
    // Looks at the game after a frame, for what the figures above follow.
    void AfterFrame();
    // The map regions unlocked now; 0 before the main scene.
    static int UnlockedRegions();

  private:
    void OnActivityEnded(game::MiniGames kind);
    void OnRequestSent(const std::shared_ptr<platform::HttpRequest>& request);

    int activities_ = 0;
    int kinds_ = 0;
    int adverts_ = 0;
    std::vector<std::shared_ptr<platform::HttpRequest>> reports_;
    std::vector<std::weak_ptr<platform::HttpRequest>> inFlight_;
    std::optional<std::string> reported_;

    int journeys_ = 0;
    int paidKinds_ = 0;
    int mostPlots_ = 0;
    int mostRegions_ = 0;
    long long frames_ = 0;
    // The meters after the last frame, and the activity running then.
    // None before the first frame of the game.
    std::optional<MeterReading> meters_;
    game::MiniGames lastKind_ = game::MiniGames::None;
};

}  // namespace app
