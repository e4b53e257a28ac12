#pragma once

#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace Game::Scripts::Extensions {

struct ColorExtensions {
    // The colour with its alpha replaced.
    static engine::Color Alpha(engine::Color color, float alpha) { return color.WithAlpha(alpha); }

    // A sequence that walks the text's colour through the gradient's colour keys with linear colour tweens:
    // a first key at time 0 (or before) is taken at once; each other key's tween lasts its share of the
    // duration from the previous key (the first key, from 0), and the last key's fills the sequence up to
    // the full duration. The sequence's target is the text.
    static engine::Sequence DOGradientColor(engine::Text& target, const engine::Gradient& gradient,
                                            float duration);
};

}  // namespace Game::Scripts::Extensions
