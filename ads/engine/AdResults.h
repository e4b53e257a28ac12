#pragma once

#include <cstdint>

namespace ZantraAds {

// Where the advert engine stands in its start-up. It only ever moves forward.
enum class InitializationStatus : std::int32_t {
    NotStarted = 0,
    WaitingForConnection = 1,
    Initializing = 2,
    Initialized = 3
};

// How one load request of an advert ended.
enum class AdNetworkResult : std::int32_t { Fill = 0, NoFill = 1, Fail = 2 };

// How a shown (or asked-for) advert ended for the player.
enum class AdUserResult : std::int32_t { Watched = 0, Aborted = 1, NotAvailable = 2, Error = 3 };

}  // namespace ZantraAds
