#pragma once

#include "foundation/collections/SerializableDictionary.h"
#include "game/core/assets/SpecialEffects.h"

namespace game {

// The avatar's pending one-shot effects: at most one multiplier per effect. A producer adds an entry only
// while none of its kind is pending; the movement takes the Speed entry at its next physics step.
class SpecialEffectsDictionary
    : public ZantraUtils::SerializableDictionary::SerializableDictionary<SpecialEffects, float> {};

}  // namespace game
