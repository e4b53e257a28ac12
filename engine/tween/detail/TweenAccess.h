#pragma once

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/TweenCore.h"

namespace engine::detail {

// The handles' private constructors and lookup, for the tween folder.
struct TweenAccess {
    static Tween Make(const TweenCore& c) { return Tween(c.index, c.generation); }
    static Sequence MakeSequence(const TweenCore& c) { return Sequence(c.index, c.generation); }
    static Sequence AsSequence(Tween t) { return Sequence(t); }
    static TweenCore* Of(const Tween& t) { return t.Live(); }
};

}  // namespace engine::detail
