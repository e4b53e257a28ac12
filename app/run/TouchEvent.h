#pragma once

#include <optional>

#include "engine/math/Vector2.h"

namespace app {

// What a finger does. A tap is a press and a release at one point in the same instant.
enum class TouchAction { Press, Move, Release, Tap };

// One event of a touch script: at `Time` simulated seconds after the run began, at a screen point (pixels
// from the lower left). A release may leave the point out: the finger lifts where it last was.
struct TouchEvent {
    double Time = 0.0;
    TouchAction Action = TouchAction::Tap;
    std::optional<engine::Vector2> Point;

    bool operator==(const TouchEvent&) const = default;
};

}  // namespace app
