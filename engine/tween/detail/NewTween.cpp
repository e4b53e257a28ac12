/*
 * Builds pending tween records: NewTweener takes one from the pool and gives it a plugin and a
 * checked duration, and the Bind functions store the life tokens that the pool's passes look at
 * before playing it.
 */
#include "engine/tween/detail/NewTween.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/detail/TweenAccess.h"
#include "engine/tween/detail/TweenPool.h"

namespace engine::detail {

double CheckedSeconds(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    Log::Warning(std::string("Tween ") + what + " " + std::to_string(seconds) + " is not valid; 0 is used.");
    return 0.0;
}

TweenCore& NewTweener(std::unique_ptr<TweenPlugin> plugin, float duration) {
    TweenCore& c = TweenPool::Instance().New();
    c.plugin = std::move(plugin);
    c.duration = CheckedSeconds(duration, "duration");
    return c;
}

void BindTarget(TweenCore& c, const Object& target) {
    c.targetId = static_cast<const void*>(&target);
    c.targetLife = target.Life();
}

// Replaces any target set before, so a separate target has to be bound after the owner.
void BindOwner(TweenCore& c, const Object& owner) {
    BindTarget(c, owner);
    c.ownerLife = owner.Life();
}

Tween Handle(const TweenCore& c) {
    return TweenAccess::Make(c);
}

}  // namespace engine::detail
