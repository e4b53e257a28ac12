#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/TweenCore.h"
#include "engine/tween/detail/TweenPlugin.h"

namespace engine::detail {

// A time setting in seconds; a negative or non-finite one is logged and 0 is used.
double CheckedSeconds(float seconds, const char* what);
// A pending tween record playing `plugin` over `duration` seconds.
TweenCore& NewTweener(std::unique_ptr<TweenPlugin> plugin, float duration);
// What kills per target match, and whose destruction ends the tween.
void BindTarget(TweenCore& c, const Object& target);
// The object the tween writes to: its target too, and its destruction ends the tween whatever target is set.
void BindOwner(TweenCore& c, const Object& owner);
// The handle to a record.
Tween Handle(const TweenCore& c);

}  // namespace engine::detail
