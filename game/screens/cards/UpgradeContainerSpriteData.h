/*
 * Groups the sprites that a row's state look picks from, the button ones through member pointers
 * in LookFor.
 */
#pragma once

#include "engine/ui/Graphic.h"

namespace game {

// A worker row's art.
struct UpgradeContainerSpriteData {
    // Shared by the Hire and Price states.
    engine::SpriteRef ButtonDefaultSprite;
    engine::SpriteRef ButtonAdSprite;
    engine::SpriteRef ButtonDisabledSprite;
    engine::SpriteRef BackgroundActiveSprite;
    engine::SpriteRef BackgroundDisabledSprite;
    engine::SpriteRef AvatarActiveBackgroundSprite;
    engine::SpriteRef AvatarDisabledBackgroundSprite;
};

}  // namespace game
