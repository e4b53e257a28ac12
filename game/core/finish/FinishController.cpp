/*
 * Plays the journey end as a chain of timed steps and then puts the world back to its start. The
 * run to the ship is a tween whose completion boards the avatar and starts the sailing; physics
 * steps move the ship while a timer brings in the fade, and the covered screen triggers the reset.
 * The game controller's IsPlayerOnFinish flag is set at the first step and cleared by the reset.
 * Callbacks hold a reference to the controller and look it up again, so a step whose controller is
 * gone does nothing.
 */
#include "game/core/finish/FinishController.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridController.h"
#include "game/core/workers/WorkerStorageController.h"
#include "game/screens/guidance/NavigationController.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/screens/CrossfadeBehaviour.h"
#include "game/world/avatar/Player.h"

namespace game {

namespace {

struct FinishState {
    engine::Event<> reset;
    bool wasReset = false;
    // Counts the resets, so that only the latest one's timer clears WasReset.
    std::uint64_t resetCount = 0;
};

// The state is built on the first call and is not tied to a controller instance, so Reset and
// WasReset can be used before a FinishController exists or after it is gone.
FinishState& State() {
    static engine::ProcessLocal<FinishState> state;
    return *state;
}

constexpr float kRunToShipDuration = 1.5f;
constexpr float kFadeDelay = 1.0f;
constexpr float kWasResetDuration = 5.0f;
// Distance units along the path per second of physics time.
constexpr float kShipSpeed = 10.0f;
constexpr float kResetEnergy = 15.0f;

// Faces the point at the transform's own height.
void FaceHorizontally(engine::Transform& t, engine::Vector3 point) {
    // Replacing the target's y with the transform's own makes it turn without pitching toward a
    // higher or lower point.
    t.LookAt(engine::Vector3{point.x, t.Position().y, point.z});
}

}  // namespace

engine::Event<>& FinishController::Reset() {
    return State().reset;
}
bool FinishController::WasReset() {
    return State().wasReset;
}

CrossfadeBehaviour* FinishController::Crossfade() {
    GameController* game = GameController::Instance();
    return game ? game->CrossfadeBehaviour.Get() : nullptr;
}

void FinishController::Start() {
    // ResetWorld returns the ship to this pose, so it has to be taken before the first ride moves
    // the ship.
    if (engine::SceneObject* ship = Ship.Get()) {
        _shipInitialPos = ship->GetTransform().Position();
        _shipInitialRotation = ship->GetTransform().Rotation();
    }
}

void FinishController::MovePlayerToShip() {
    game::Player* player = Player.Get();
    if (!player) return;
    // The popup's button can be pressed again while the popup closes; a journey end already under way
    // is not started a second time (each would end in a reset of its own).
    if (GameController* game = GameController::Instance(); game && game->IsPlayerOnFinish) return;
    // Drag movement goes off before the tween starts, so that the two do not both move the avatar.
    // InitializeMovement in ResetWorld turns it on again.
    player->DeinitializeMovement();
    if (NavigationController* guide = NavigationController::Instance()) guide->Toggle(false);
    if (GameController* game = GameController::Instance()) game->IsPlayerOnFinish = true;

    engine::Transform& avatar = player->GetTransform();
    FaceHorizontally(avatar, PlayerShipMovementPosition);
    player->ToggleRunAnimation(true);
    engine::Ref<FinishController> self(this);
    engine::Tweens::Move(avatar, PlayerShipMovementPosition, kRunToShipDuration).OnComplete([self] {
        if (FinishController* controller = self.Get()) controller->OnArrivedAtShip();
    });
}

void FinishController::OnArrivedAtShip() {
    game::Player* player = Player.Get();
    if (!player) return;
    player->ToggleRunAnimation(false);
    FaceHorizontally(player->GetTransform(), PlayerInShipForwardPosition);
    player->ToggleShipAnimation(true);
    MoveShip();
}

void FinishController::MoveShip() {
    game::Player* player = Player.Get();
    engine::SceneObject* ship = Ship.Get();
    // As a child of the ship the avatar is carried along by FixedUpdate, which moves the ship
    // alone.
    if (player && ship) player->GetTransform().SetParent(&ship->GetTransform(), true);
    _shipMoving = true;
    // Despite its name this holds the distance travelled along the path, not a time, so zero puts
    // the ship at the start of the route.
    _duration = 0.0f;
    if (engine::ParticleSystem* wake = ShipParticle.Get()) wake->Play();
    if (GameController* game = GameController::Instance()) game->SetPlayerFollowCamValues(false);

    engine::Ref<FinishController> self(this);
    // The ship keeps sailing while the cover fades in; ResetWorld stops it if the path has not
    // ended by then.
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(kFadeDelay, [self] {
        FinishController* controller = self.Get();
        if (!controller) return;
        if (CrossfadeBehaviour* fade = Crossfade()) {
            fade->BeginTransition([self] {
                if (FinishController* c = self.Get()) c->ResetWorld();
            });
        } else {
            controller->ResetWorld();
        }
    });
}

void FinishController::FixedUpdate() {
    // The developer shortcut for the editor's plot colours (the key M) needs a key the engine's input
    // does not report; once it does, the shortcut calls MiniGameController::ResetGridColor.
    if (!_shipMoving) return;
    IShipPath* path = ShipPath.Get();
    engine::SceneObject* ship = Ship.Get();
    if (!path || !ship) {
        _shipMoving = false;
        return;
    }
    // The pose is set before the distance advances, so the first step shows the start of the path.
    // With a physics step of 0.02 s each call adds 0.02 * 10 = 0.2 units, which makes 10 units in
    // a second.
    ship->GetTransform().SetPositionAndRotation(path->EvaluatePositionAtUnit(_duration),
                                                path->EvaluateOrientationAtUnit(_duration));
    _duration += engine::Time::FixedDeltaTime() * kShipSpeed;
    if (_duration >= path->PathLength()) _shipMoving = false;
}

void FinishController::ResetWorld() {
    GameConfig& config = GameConfig::Instance();
    PlayerData& data = PlayerData::Instance();
    GameController* game = GameController::Instance();
    game::Player* player = Player.Get();
    MiniGameController* miniGames = player ? player->MiniGames.Get() : nullptr;

    // Cleared before the ship is put back, or the next FixedUpdate would move it onto the path
    // again.
    _shipMoving = false;
    if (engine::SceneObject* ship = Ship.Get())
        ship->GetTransform().SetPositionAndRotation(_shipInitialPos, _shipInitialRotation);

    std::string opened = GameConfig::InitialOpenedGridIds;
    if (config.ScooterLandCheckEnabled.Value()) opened += ",5449";
    // The list of opened plots is replaced before the grids reset, so whatever the reset reads
    // from PlayerData is already the starting set.
    data.SetOpenedGrids(opened);

    if (game::GridController* grids = GridController.Get()) {
        grids->ResetGridPrices();
        grids->ResetGrids();
    }
    if (miniGames) miniGames->ChangeGridColor();

    if (player) {
        // Detached from the ship before it is placed, so the avatar's position no longer depends
        // on the ship and the next ride does not drag it along.
        player->GetTransform().SetParent(nullptr, true);
        player->ResetPlayerPos();
        player->ToggleShipAnimation(false);
        player->InitializeMovement();
        player->ResetRage();
    }

    data.SetEnergyStorageLevel(1);
    data.SetCalorieStorageLevel(1);
    data.SetEnergyCapacity(
        static_cast<std::int64_t>(engine::Mathf::SaturatingToInt(config.InitialEnergyCapacity.Value())));
    data.SetCalorieCapacity(engine::Mathf::SaturatingToInt(config.InitialCalorieCapacity.Value()));
    // The storage screen keeps copies of the levels; left at the old journey's levels they would price
    // the next upgrade from there.
    if (WorkerStorageController* storage = WorkerStorageController::Instance()) storage->Initialize();

    if (CalorieController* calories = CalorieController::Instance()) {
        calories->SetCalorie(0.0f);
        calories->SetEnergy(kResetEnergy);
        calories->ChangeFatness(-static_cast<float>(calories->CalorieCapacity()), nullptr);
    }

    if (game) {
        game->SetPlayerFollowCamValues(true);
        game->ResetRegionalWorkerControllers();
    }
    if (InGamePanel* panel = InGamePanel::ActivePanel()) panel->Reset();

    // From here MovePlayerToShip accepts a new journey end.
    if (game) game->IsPlayerOnFinish = false;
    if (NavigationController* guide = NavigationController::Instance()) {
        guide->Toggle(true);
        guide->ResetNavigation();
    }
    if (engine::ParticleSystem* wake = ShipParticle.Get()) wake->Stop();

    // The event goes out after the plots, avatar, storage and meters are back at their start
    // values, so listeners find the new state. WasReset turns true only after this call.
    Reset().Raise();
    FinishState& state = State();
    state.wasReset = true;
    const std::uint64_t count = ++state.resetCount;
    // Suppose one reset happens at 0 s and another at 3 s. The first timer fires at 5 s with count
    // 1, finds resetCount at 2 and leaves the flag; the second fires at 8 s and clears it.
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(kWasResetDuration, [count] {
        if (State().resetCount == count) State().wasReset = false;
    });

    // The cover lifts last, so none of the changes above are seen happening.
    if (CrossfadeBehaviour* fade = Crossfade()) fade->EndTransition(nullptr);
}

}  // namespace game
