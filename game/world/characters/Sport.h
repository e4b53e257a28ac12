#pragma once

#include <string_view>

namespace game {

// An exercise; its name is also the animation state that is played for it.
enum class Sport : int { Sprint = 0, Burpee = 1, SitUp = 2, HighPull = 3, Squat = 4 };

constexpr std::string_view SportStateName(Sport sport) {
    switch (sport) {
        case Sport::Sprint:
            return "Sprint";
        case Sport::Burpee:
            return "Burpee";
        case Sport::SitUp:
            return "SitUp";
        case Sport::HighPull:
            return "HighPull";
        case Sport::Squat:
            return "Squat";
    }
    return "Sprint";
}

}  // namespace game
