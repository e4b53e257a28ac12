#include "app/run/RunCounters.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "ads/controller/ZanAdController.h"
#include "backend/net/ZanGmRequests.h"
#include "engine/core/Engine.h"
#include "game/activities/map/MapController.h"
#include "game/activities/map/MapRegion.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/finish/FinishController.h"
#include "game/core/flow/GameController.h"
#include "game/core/plots/GridController.h"
#include "game/world/avatar/Player.h"
#include "platform/http/HttpClient.h"
#include "stats/store/PlayerStats.h"

namespace app {

namespace {

// Shows every request to the counters, then passes it on to the device's client, or, with the network
// closed, fails it as a transfer without a connection fails: at the start of the next frame.
class WatchedHttpClient : public platform::HttpClient {
  public:
    WatchedHttpClient(std::function<void(const std::shared_ptr<platform::HttpRequest>&)> watch, bool open)
        : watch_(std::move(watch)), open_(open) {}
    void Send(std::shared_ptr<platform::HttpRequest> request) override {
        watch_(request);
        if (open_) {
            platform::DefaultHttpClient::Instance().Send(std::move(request));
            return;
        }
        engine::Engine::Post([request = std::move(request)] {
            request->Complete(
                platform::HttpResponse::ConnectionFailure("offline: nothing leaves the machine"));
        });
    }

  private:
    std::function<void(const std::shared_ptr<platform::HttpRequest>&)> watch_;
    bool open_;
};

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

void RunCounters::Start(Network network) {
    game::MiniGameController::MiniGameEnded().Subscribe(this, &RunCounters::OnActivityEnded);
    ZantraAds::ZanAdController::AdStarted().Subscribe(engine::Delegate<ZantraUtils::Models::AdFormat>::Wrap(
        [this](ZantraUtils::Models::AdFormat) { ++adverts_; }));
    game::FinishController::Reset().Subscribe(engine::Delegate<>::Wrap([this] { ++journeys_; }));
    platform::HttpClient::Install(std::make_shared<WatchedHttpClient>(
        [this](const std::shared_ptr<platform::HttpRequest>& request) { OnRequestSent(request); },
        network == Network::Open));
}

int RunCounters::ReportsAcknowledged() const {
    return static_cast<int>(std::count_if(reports_.begin(), reports_.end(), [](const auto& request) {
        return request->IsDone() && request->ResponseCode() == 200;
    }));
}

int RunCounters::RequestsInFlight() const {
    return static_cast<int>(std::count_if(inFlight_.begin(), inFlight_.end(), [](const auto& weak) {
        const auto request = weak.lock();
        return request && !request->IsDone();
    }));
}

int RunCounters::UnlockedRegions() {
    if (!game::MapController::IsInstantiated()) return 0;
    int unlocked = 0;
    for (const auto& region : game::MapController::Instance()->MapRegions)
        if (region && region->IsUnlocked()) ++unlocked;
    return unlocked;
}

void RunCounters::AfterFrame() {
    game::GameController* controller =
        game::GameController::IsInstantiated() ? game::GameController::Instance() : nullptr;
    if (!controller || !controller->IsInitialized()) return;
    const MeterReading meters = MeterReading::Now();
    game::MiniGames kind = game::MiniGames::None;
    if (game::Player* player = controller->Player())
        if (game::MiniGameController* activities = player->MiniGames.Get())
            kind = activities->CurrentMinigame();
    // A rise is pay. What an activity's end lets fall into the meters a moment after it stopped (a
    // pick-up) still counts for it.
    if (meters_ && meters.RoseSince(*meters_))
        paidKinds_ |= static_cast<int>(kind) | static_cast<int>(lastKind_);
    meters_ = meters;
    lastKind_ = kind;
    // Plots and regions change seldom; a look twice a second is enough.
    if (frames_++ % 30 != 0) return;
    if (game::GridController* grids = controller->GridController.Get())
        mostPlots_ = std::max(mostPlots_, grids->GetOpenedGridCount());
    mostRegions_ = std::max(mostRegions_, UnlockedRegions());
}

void RunCounters::OnActivityEnded(game::MiniGames kind) {
    if (kind == game::MiniGames::None) return;
    ++activities_;
    kinds_ |= static_cast<int>(kind);
}

void RunCounters::OnRequestSent(const std::shared_ptr<platform::HttpRequest>& request) {
    // Answered ones go, so that the list stays as short as what is under way.
    std::erase_if(inFlight_, [](const auto& weak) {
        const auto sent = weak.lock();
        return !sent || sent->IsDone();
    });
    inFlight_.push_back(request);
    // The URL may carry a query; the path is what names the report.
    const std::string_view url(request->Url());
    const std::string_view path = url.substr(0, url.find('?'));
    if (!EndsWith(path, ZantraGM::ZanGmRequests::UpdateSessionData.Path)) return;
    reports_.push_back(request);
    std::string exported;
    if (ZantraGM::YolStats::PlayerStats::TryGetPlayerDataAsJsonString(true, exported)) reported_ = exported;
}

}  // namespace app
