#pragma once

#include <cstdint>

namespace ZantraAds {

// The player's stored decision on personalised adverts and data collection.
enum class ConsentStatus : std::int32_t { Unknown = 0, Consented = 1, Rejected = -1 };

}  // namespace ZantraAds
