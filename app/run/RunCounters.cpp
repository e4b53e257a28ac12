#include "app/run/RunCounters.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "ads/controller/ZanAdController.h"
#include "backend/net/ZanGmRequests.h"
#include "engine/core/Engine.h"
#include "game/activities/minigames/MiniGameController.h"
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
