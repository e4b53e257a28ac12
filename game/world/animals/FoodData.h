#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "game/core/assets/SpecialEffects.h"

namespace game {

// A food's description as the scene's assets hold it; nothing in the game's rules reads it.
struct FoodData {
    std::string Id;
    std::string Name;
    engine::SpriteRef Texture;
    bool HasSpecialEffect = false;
    SpecialEffectData SpecialEffect;
};

}  // namespace game
