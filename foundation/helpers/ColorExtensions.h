#pragma once

#include "engine/math/Color.h"

namespace Game::Scripts::Extensions {

struct ColorExtensions {
    // The colour with its alpha replaced.
    static engine::Color Alpha(engine::Color color, float alpha) { return color.WithAlpha(alpha); }
};

}  // namespace Game::Scripts::Extensions
