/*
 * Builds a colour sequence from a gradient, turning the gaps between key times into tween lengths.
 */
#include "foundation/helpers/ColorExtensions.h"

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace Game::Scripts::Extensions {

engine::Sequence ColorExtensions::DOGradientColor(engine::Text& target, const engine::Gradient& gradient,
                                                  float duration) {
    engine::Sequence sequence = engine::Tweens::MakeSequence();
    const auto& keys = gradient.ColorKeys();
    const std::size_t count = keys.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto& key = keys[i];
        if (i == 0 && key.time <= 0.0f) {
            target.SetColor(key.color);
            continue;
        }
        const float share = i == 0 ? key.time : key.time - keys[i - 1].time;
        // The last key takes whatever time is left, so the total matches the duration even when
        // its time is below 1. With keys at 0, 0.25 and 0.5 over 4 seconds, the middle tween lasts
        // 1 second and the last 3.
        float length = i == count - 1 ? duration - sequence.Duration(false) : duration * share;
        // Rounding can leave the last stretch a hair below zero.
        length = std::max(length, 0.0f);
        sequence.Append(engine::Tweens::Color(target, key.color, length).SetEase(engine::Ease::Linear));
    }
    sequence.SetTarget(target);
    return sequence;
}

}  // namespace Game::Scripts::Extensions
