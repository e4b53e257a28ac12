#pragma once

#include <cstdint>

namespace game {

enum class SpecialEffects : std::int32_t { Speed = 0, CalorieGain = 1 };

// A food's special effect, part of its asset data.
struct SpecialEffectData {
    SpecialEffects Type = SpecialEffects::Speed;
    float Power = 0.0f;
    float Duration = 0.0f;  // seconds
};

}  // namespace game
