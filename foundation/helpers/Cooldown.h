#pragma once

#include "engine/core/Event.h"

namespace Game::Scripts::Utility {

using CooldownFinished = engine::Delegate<>;

// A countdown that its owner advances with Update(dt). The finished event comes one update after the
// remaining time went below zero: OnCooldown stays true in the update that crosses zero.
class Cooldown {
  public:
    Cooldown() = default;
    Cooldown(float cooldownTime, bool startWithCooldown);
    Cooldown(float cooldownTime, bool startWithCooldown, float cooldownModifier);

    bool OnCooldown() const { return _onCooldown; }
    float CooldownTime() const { return _cooldownTime; }
    float RemainingTime() const { return _timer; }

    // Remaining time back to the full length, running. OnCooldown follows at the next Update.
    void StartCooldown();
    void ResetCooldown() { StartCooldown(); }
    // Stops the countdown and raises OnCooldownFinished now, running or not; the remaining time and
    // OnCooldown stay as they are.
    void FinishCooldown();
    void TogglePause() { _evaluate = !_evaluate; }
    void ChangeModifier(float newModifierValue) { _cooldownModifier = newModifierValue; }
    // The new length counts from the next start.
    void ChangeCooldownTime(float cooldownTime) { _cooldownTime = cooldownTime; }

    // Advances the countdown by modifier x dt and returns the remaining time.
    float Update(float dt);

    engine::Event<> OnCooldownFinished;

  private:
    float _cooldownTime = 0.0f;
    float _timer = 0.0f;
    float _cooldownModifier = 1.0f;
    bool _onCooldown = false;
    bool _evaluate = false;
};

}  // namespace Game::Scripts::Utility
