#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Material.h"
#include "engine/routine/Routine.h"
#include "game/activities/minigames/IMiniGame.h"
#include "game/core/economy/MiniGames.h"

namespace game {

class BarbellBehaviour;
class CandyTreeBehaviour;
class GymCenterBehaviour;
class InGamePanel;
class Player;
class PlayerScooterBehaviour;
class RopeJumpBehaviour;
class WallClimbBehaviour;

// The avatar's dispatcher of activities. It meets the world's activity spots through the avatar's
// trigger contacts, which the scene marks with tags: the walking pad and the boxing bag it runs itself,
// the random coin it starts collecting, and for the gym spots and candy trees it raises the event that
// shows the start panel. It holds the player's current activity and the activity the start panel is
// attached to.
class MiniGameController : public engine::Behaviour {
  public:
    // The spot tags, in the order a contact is tested against them.
    static constexpr std::string_view _walkingPadTag = "WalkingPad";
    static constexpr std::string_view _candyTreeTag = "CandyTree";
    static constexpr std::string_view _boxingTag = "Boxing";
    static constexpr std::string_view _barbellTag = "Barbell";
    static constexpr std::string_view _ropeJumpTag = "RopeJump";
    static constexpr std::string_view _gymCenterTag = "GymCenter";
    static constexpr std::string_view _wallClimbTag = "WallClimb";
    static constexpr std::string_view _coinTag = "Coin";

    static constexpr float BurnInterval = 0.2f;

    static engine::Event<IMiniGame*>& ShowMiniGameStartUI();
    static engine::Event<>& HideMiniGameStartUI();
    static engine::Event<>& ResetMiniGameStartUI();
    // The current activity became None; carries the one that ended.
    static engine::Event<MiniGames>& MiniGameEnded();
    static engine::Event<>& RandomCoinCollectStarted();
    static engine::Event<>& RandomCoinCollectEnded();

    // Scene data.
    engine::Ref<PlayerScooterBehaviour> _playerScooterBehaviour;
    float _pushForce = 1000.0f;
    // The three land-plot materials that every plot shares, the journeys' colour schemes and each
    // material's own colour.
    engine::MaterialRef _gridGrass;
    engine::MaterialRef _gridRoad;
    engine::MaterialRef _gridRoad1;
    std::vector<engine::Color> _gridColors;
    engine::Color _initialGridGrassColor;
    engine::Color _initialGridRoadColor;
    engine::Color _initialRoad1Color;

    MiniGames CurrentMinigame() const { return _currentMinigame; }
    // Setting None raises MiniGameEnded with the value that was current, then stores None.
    void SetCurrentMinigame(MiniGames value);
    IMiniGame* ActiveMinigame() const { return _activeMinigame.Get(); }
    void SetActiveMinigame(IMiniGame* game) { _activeMinigame = game; }
    // A start panel shown (or hidden) for `game` makes it the current activity of kind `kind` (or none).
    void OnStartPanelActiveStateChanged(IMiniGame* game, MiniGames kind, bool active) {
        SetCurrentMinigame(active ? kind : MiniGames::None);
        SetActiveMinigame(active ? game : nullptr);
    }

    // Finds the avatar and the in-game panel (once found, the panel is kept).
    void Initialize();
    // The HUD's exit button: stops the running gym mini-game or candy tree.
    void StopCurrentMinigame();
    // The touched candy tree crossed its half mark: the start panel swaps its buttons.
    void OnTreeFillPercentStatusChanged();
    // The three materials take the scheme of the saved journey colour index (mod the schemes).
    void SetGridColors();
    // The next journey's scheme.
    void ChangeGridColor();
    // Back to each material's own colour.
    void ResetGridColor();
    // The end of a coin collection, when the random-coin popup closes.
    void OnMultiplyCompleted(bool success);
    std::string HapticRoutineKey() const;

    // On a walking pad: the avatar runs against the belt.
    bool isFacingForward = false;
    bool IsPlayerBoxing() const { return _isPlayerBoxing; }
    bool IsCoinPickupLocked() const { return _coinTriggerEnabled; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    void StartWalkingPad(engine::Collider& pad);
    void FollowWalkingPad(engine::Collider& pad);
    void StopWalkingPad(engine::Collider& pad);
    engine::Routine BurnPerSec(float rate);

    void StartBoxing(engine::Collider& bag);
    void FaceBag(engine::Collider& bag);
    void StopBoxing();
    void SetIsPlayerBoxing(bool boxing);
    void Push();

    void StartCoinPickup(engine::Collider& coin);
    // Clears the current activity when it is still `kind`.
    void EndOwnActivity(MiniGames kind);
    void EnterSpot(engine::Collider& spot);
    void ExitSpot(engine::Collider& spot);
    bool IsRidingScooter() const;
    void ShowStartPanel(IMiniGame* game);

    engine::Ref<game::Player> _player;
    engine::Ref<game::InGamePanel> _inGamePanel;
    MiniGames _currentMinigame = MiniGames::None;
    MiniGameRef _activeMinigame;

    engine::RoutineHandle BurnCalorie;
    engine::Ref<engine::Collider> _walkingPad;
    bool _isPlayerBoxing = false;
    bool _hitSubscribed = false;
    engine::Ref<engine::Rigidbody> _bagBody;
    bool _coinTriggerEnabled = false;

    engine::Ref<CandyTreeBehaviour> _candyTree;
    engine::Ref<BarbellBehaviour> _barbell;
    engine::Ref<RopeJumpBehaviour> _ropeJump;
    engine::Ref<GymCenterBehaviour> _gymCenter;
    engine::Ref<WallClimbBehaviour> _wallClimb;
};

}  // namespace game
