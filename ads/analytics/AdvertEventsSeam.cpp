/*
 * Holds the process's advert events in one lazily built struct and hands out references to them,
 * so whoever raises an event and whoever listens meet on the same object. Each accessor goes
 * through State(), whose first call builds the struct and registers a reset that puts a new set of
 * events in its place.
 */
#include "ads/analytics/AdvertEventsSeam.h"

#include "engine/core/ProcessState.h"

namespace ZantraAds {
namespace {
struct Events {
    engine::Event<> interstitialStartAttempted;
    engine::Event<> rewardedStartAttempted;
    engine::Event<AdvertEventsSeam::AdFormat> adStarted;
    engine::Event<AdvertEventsSeam::AdFormat, AdvertEventsSeam::AdNetworkResult> adRequestResult;
    engine::Event<AdvertEventsSeam::AdFormat, AdvertEventsSeam::AdUserResult> adFinished;
    engine::Event<const std::string&, AdvertEventsSeam::AdUserResult, const AdvertEventsSeam::RewardedParameters&>
        rewardedVideoFinished;
    engine::Event<const AdvertEventsSeam::ZanImpressionData&> impressionTracked;
};

Events& State() {
    static Events events;
    // The static initialiser registers the reset once, on the first call, however many accessors
    // run later. The lambda assigns into the same static object, so a reference handed out earlier
    // still refers to a live event after a reset.
    static const bool registered = engine::ProcessState::RegisterReset([] { events = Events{}; });
    (void)registered;
    return events;
}
}  // namespace

engine::Event<>& AdvertEventsSeam::InterstitialStartAttempted() { return State().interstitialStartAttempted; }
engine::Event<>& AdvertEventsSeam::RewardedStartAttempted() { return State().rewardedStartAttempted; }
engine::Event<AdvertEventsSeam::AdFormat>& AdvertEventsSeam::AdStarted() { return State().adStarted; }
engine::Event<AdvertEventsSeam::AdFormat, AdvertEventsSeam::AdNetworkResult>& AdvertEventsSeam::AdRequestResult() {
    return State().adRequestResult;
}
engine::Event<AdvertEventsSeam::AdFormat, AdvertEventsSeam::AdUserResult>& AdvertEventsSeam::AdFinished() {
    return State().adFinished;
}
engine::Event<const std::string&, AdvertEventsSeam::AdUserResult, const AdvertEventsSeam::RewardedParameters&>&
AdvertEventsSeam::RewardedVideoFinished() {
    return State().rewardedVideoFinished;
}
engine::Event<const AdvertEventsSeam::ZanImpressionData&>& AdvertEventsSeam::ImpressionTracked() {
    return State().impressionTracked;
}

const char* AdvertEventsSeam::Name(AdUserResult result) {
    switch (result) {
        case AdUserResult::Watched: return "Watched";
        case AdUserResult::Aborted: return "Aborted";
        case AdUserResult::NotAvailable: return "NotAvailable";
        case AdUserResult::Error: return "Error";
    }
    // A value outside the enumerators, such as a cast 7, matches no case and is named "Error" as
    // well.
    return "Error";
}

}  // namespace ZantraAds
