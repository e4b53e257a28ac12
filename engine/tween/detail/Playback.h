#pragma once

#include <vector>

#include "engine/tween/detail/TweenCore.h"

namespace engine::detail {

// How a tween record plays: moving it to a time, its sequence's children with it, and ending it.

// The outermost sequence holding c (c itself outside any sequence).
TweenCore& Root(TweenCore& c);
// Its outermost sequence is pending or running.
bool Alive(TweenCore& c);
// Delay and every loop (infinite for endless loops).
double Total(const TweenCore& c);
// No object the tween (or a tween inside it) writes to or targets has been destroyed.
bool TargetsAlive(const TweenCore& c);

// Moves the tween to time t from its start (delay included), writing its value.
void Goto(TweenCore& c, double t, bool callbacks);
// One clock step: plays dt more and ends the tween when it completes.
void Advance(TweenCore& c, double dt);
// Finishes a tween as a kill with completion does. Endless tweens have no end and are left where they are.
void CompleteCore(TweenCore& c);
// Ends the tween (and the tweens inside it); with `runKillCallback` its kill callback runs.
void Die(TweenCore& c, bool runKillCallback);
// Kills the given top-level tweens, each re-checked first, since a callback of one may have killed another.
int KillRoots(const std::vector<TweenCore*>& roots, bool complete);

}  // namespace engine::detail
