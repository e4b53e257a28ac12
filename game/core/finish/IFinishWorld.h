#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

// What the journey end needs of the avatar (the Player component); the avatar implements it. Its object's
// transform is the one that runs aboard, is parented to the ship and comes back.
class IFinishAvatar : public engine::Behaviour {
  public:
    // The drag movement off and on again (MovementBehaviour).
    virtual void DeinitializeMovement() = 0;
    virtual void InitializeMovement() = 0;
    // AnimationBehaviour's run and boat poses.
    virtual void ToggleRunAnimation(bool on) = 0;
    virtual void ToggleShipAnimation(bool on) = 0;
    // On the start plot plus the player offset.
    virtual void ResetPlayerPos() = 0;
    // Ends rage mode at once.
    virtual void ResetRage() = 0;
};

// The ship's route: a smooth path evaluated by distance along it.
class IShipPath : public engine::Behaviour {
  public:
    virtual float PathLength() const = 0;
    virtual engine::Vector3 EvaluatePositionAtUnit(float distance) const = 0;
    virtual engine::Quaternion EvaluateOrientationAtUnit(float distance) const = 0;
};

// The full-screen cover the world reset runs behind. The screens' crossfade implements it; until one
// exists the journey end needs one bound in the scene (without one the reset runs at once, uncovered).
class IScreenFade : public engine::Behaviour {
  public:
    // Fades the cover in, then calls back once the screen is covered.
    virtual void BeginTransition(std::function<void()> transitionActiveCallback) = 0;
    // Fades the cover out, then calls back (when given).
    virtual void EndTransition(std::function<void()> transitionCompleteCallback) = 0;
};

// The rest of the world the journey end drives: the plot colours, the in-game panel, the ship's wake, the
// player camera and the regional workers. The last two belong to the game controller's
// start-up flow; the scene binds whoever owns them.
class IFinishWorld : public engine::Behaviour {
  public:
    // MiniGameController's plot colour scheme.
    virtual void ChangeGridColor() = 0;
    virtual void ResetGridColor() = 0;
    // The in-game panel, when it is the panel shown, rebuilds its capacity card and land count.
    virtual bool IsInGamePanelShown() const = 0;
    virtual void ResetInGamePanel() = 0;
    // The ship's wake particles.
    virtual void ToggleShipParticle(bool on) = 0;
    // The player camera follows and looks at the avatar, or neither.
    virtual void SetPlayerFollowCamValues(bool toggle) = 0;
    // The end-zone camera on, or back to the player camera.
    virtual void ToggleSpaceCam(bool on) = 0;
    // Every region's RegionalWorkerController.ResetWorkersAndBarn.
    virtual void ResetRegionalWorkerControllers() = 0;
};

}  // namespace game
