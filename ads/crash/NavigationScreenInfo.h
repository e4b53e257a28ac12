#pragma once

#include <cstdint>
#include <string>

namespace ZantraAds {

// One screen the player saw: its content type and its running number.
struct NavigationScreenInfo {
    std::string Name;
    std::uint64_t Index = 0;
};

}  // namespace ZantraAds
