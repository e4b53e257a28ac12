#pragma once

namespace engine {

// The easing curves (Robert Penner's set). Each maps the played fraction of a tween, 0 to 1, to the fraction
// of the way from the start value to the end value; elastic and back curves leave [0, 1] on the way.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The curve a tween gets when none is set: out-quad, which starts at full speed and settles gently. Game
// code that needs a particular curve sets it; only tweens that the game leaves at "the default" use this.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the back curves overshoot (about 10 %).
inline constexpr float kDefaultOvershoot = 1.70158f;

struct Easing {
    // The eased fraction at t (t is not clamped). `overshoot` applies to the back curves.
    static float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
};

}  // namespace engine
