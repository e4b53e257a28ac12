/*
 * Counts a timer down while _evaluate is set, then clears it and raises the finished event.
 */
#include "foundation/helpers/Cooldown.h"

namespace Game::Scripts::Utility {

Cooldown::Cooldown(float cooldownTime, bool startWithCooldown)
    : _cooldownTime(cooldownTime), _timer(startWithCooldown ? cooldownTime : 0.0f) {
    _onCooldown = _timer > 0.0f;
    _evaluate = _onCooldown;
}

Cooldown::Cooldown(float cooldownTime, bool startWithCooldown, float cooldownModifier)
    : Cooldown(cooldownTime, startWithCooldown) {
    _cooldownModifier = cooldownModifier;
}

void Cooldown::StartCooldown() {
    _timer = _cooldownTime;
    _evaluate = true;
}

void Cooldown::FinishCooldown() {
    _evaluate = false;
    OnCooldownFinished.Raise();
}

float Cooldown::Update(float dt) {
    if (!_evaluate) return _timer;
    const bool wasCounting = _timer >= 0.0f;
    // With 0.1 left and steps of 0.2, the first update leaves -0.1 and OnCooldown true; the second
    // clears OnCooldown and raises the event.
    _onCooldown = wasCounting;
    _timer -= _cooldownModifier * dt;
    if (wasCounting) return _timer;
    // Cleared before the raise, so a handler that calls StartCooldown keeps its restart.
    _evaluate = false;
    OnCooldownFinished.Raise();
    return _timer;
}

}  // namespace Game::Scripts::Utility
