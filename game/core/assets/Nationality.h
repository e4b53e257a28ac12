/*
 * Numbers twenty countries from 0 to 19 in alphabetical order; Brazil, as 0, is also what a
 * value-initialised Nationality{} gives, as in the debug options' fallback.
 */
#pragma once

#include <cstdint>

namespace game {

// The countries of the language choice.
enum class Nationality : std::int32_t {
    Brazil = 0,
    China = 1,
    Finland = 2,
    France = 3,
    Germany = 4,
    Israel = 5,
    Italy = 6,
    Japan = 7,
    Mexico = 8,
    Netherlands = 9,
    Poland = 10,
    Portugal = 11,
    Russia = 12,
    SaudiArabia = 13,
    SouthKorea = 14,
    Spain = 15,
    Thailand = 16,
    Turkey = 17,
    UnitedKingdom = 18,
    UnitedStates = 19,
};

}  // namespace game
