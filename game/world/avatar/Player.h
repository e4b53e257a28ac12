#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/activities/farms/FarmTool.h"
#include "game/activities/farms/IBaseFarmer.h"
#include "game/activities/farms/IEnergyFarmer.h"
#include "game/activities/farms/IFarmer.h"
#include "game/world/avatar/SpecialEffectsDictionary.h"

namespace game {

class AnimationBehaviour;
class MiniGameController;
class MovementBehaviour;
class PlayerScooterBehaviour;
class RageModeBehaviour;
class HarvestTool;
class SeedTool;
class WaterTool;

// The avatar's root: it ties the drag movement, the animation, the mini-game dispatcher, the scooter side
// and rage mode together, places the avatar when the scene starts (saved position over a plot, else the
// start plot), loads the meters once the game is initialised, saves the position when the game stops and
// holds the pending one-shot special effects. It is the player's own farmer: the farms drive the tools in
// its hands.
class Player : public engine::Behaviour, public IFarmer, public IBaseFarmer, public IEnergyFarmer {
  public:
    // Scene data.
    int StartGridId() const { return _startGridId; }
    void SetStartGridId(int id) { _startGridId = id; }
    // The layers of the land plots, for the downward ray.
    int PlotLayerMask = 0;
    engine::Ref<game::MiniGameController> MiniGames;
    engine::Ref<game::PlayerScooterBehaviour> PlayerScooterBehaviour;
    engine::Ref<game::RageModeBehaviour> RageModeBehaviour;
    // The tools in the avatar's hands, hidden while not in use, and the protein-shaker prop.
    engine::Ref<game::WaterTool> WaterTool;
    engine::Ref<game::SeedTool> SeedTool;
    engine::Ref<game::HarvestTool> HarvestTool;
    engine::Ref<game::SeedTool> PowderTool;
    engine::Ref<engine::SceneObject> Shaker;

    // Found on the avatar's object when the component starts.
    MovementBehaviour* Movement() const { return _movement.Get(); }
    AnimationBehaviour* Animations() const { return _animations.Get(); }
    SpecialEffectsDictionary ActiveSpecialEffects;

    // A ray straight down from the avatar, of unlimited length, hits a plot.
    bool IsPlayerOnGrid() const;
    // Stores the position when the avatar stands over a plot; otherwise keeps the stored one.
    void SavePlayerPosition();
    // On the start plot, at the player offset above it.
    void ResetPlayerPos();

    // What the journey end drives: the drag movement off and on, the run and boat poses, and rage mode
    // ended at once.
    void DeinitializeMovement();
    void InitializeMovement();
    void ToggleRunAnimation(bool on);
    void ToggleShipAnimation(bool on);
    void ResetRage();

    // The scooter side says the avatar rides its scooter (with the game's scooter switch on).
    bool IsRidingScooter() const;

    // The farms' operations: each Prepare call shows one tool with its animation (watering needs none);
    // BreakTool clears the animator's triggers, returns it to its rest pose and hides every tool. The
    // crop farms and the energy-drink farm share the can and BreakTool.
    FarmTool* PrepareSeedTool() override;
    FarmTool* PrepareWaterTool() override;
    BaseTool* PrepareEnergyPowderTool() override;
    FarmTool* PrepareHarvestTool() override;
    void BreakTool() override;
    void FarmAreaEntered(BaseFarmBehaviour* /*farm*/) override {}
    void FarmAreaExit(BaseFarmBehaviour* /*farm*/) override {}

    void Start() override;

  private:
    void PlaceOnStart();
    void InitializeComponents();
    void LoadMeters();
    template <class T>
    T* ShowTool(const engine::Ref<T>& tool);

    int _startGridId = 0;
    engine::Ref<MovementBehaviour> _movement;
    engine::Ref<AnimationBehaviour> _animations;
};

}  // namespace game
