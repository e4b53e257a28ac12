/*
 * Offers the finish popup when the avatar walks into the finish spot. At start it sets the
 * blocking object from the game configuration; on each entry it checks the layer, the
 * configuration, the required plot and a timed lock, ends a scooter ride in progress and then
 * registers the popup.
 */
#include "game/core/finish/FinishPlaceBehaviour.h"

#include <string>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PopupManager.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/config/GameConfig.h"
#include "game/core/flow/GameController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/PlayerScooterBehaviour.h"
#include "game/world/avatar/ScooterBehaviour.h"

namespace game {

namespace {
constexpr float kLockDuration = 3.0f;
}  // namespace

void FinishPlaceBehaviour::Start() {
    _locker = false;
    GameController* game = GameController::Instance();
    if (!game) return;
    engine::Ref<FinishPlaceBehaviour> self(this);
    // The configuration is read only once the game controller reports itself initialized; if it
    // already is, the action runs at once.
    game->DoAfterInitialized([self] {
        FinishPlaceBehaviour* place = self.Get();
        if (!place) return;
        if (engine::SceneObject* blocker = place->FinishCollider.Get())
            blocker->SetActive(!GameConfig::Instance().FinishMapEnabled.Value());
    });
}

bool FinishPlaceBehaviour::IsRequiredGridOpen() const {
    const game::GridController* grids = GridController.Get();
    // A plot id the grid controller does not hold counts as not open, so a wrongly set
    // RequiredGridId keeps the popup away.
    if (!grids || !grids->Grids.ContainsKey(RequiredGridId)) return false;
    const GridBehaviour* grid = grids->Grids.Find(RequiredGridId);
    return grid && grid->IsOpen();
}

void FinishPlaceBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (engine::Layers::LayerToName(other.Object().Layer()) != "Player") return;
    if (!GameConfig::Instance().FinishMapEnabled.Value()) return;
    if (!IsRequiredGridOpen() || _locker) return;

    // A ride ends at the finish: the scooter goes back to its stand, no longer taken.
    GameController* game = GameController::Instance();
    if (game::Player* player = game ? game->Player() : nullptr)
        if (PlayerScooterBehaviour* side = player->PlayerScooterBehaviour.Get())
            if (const ScooterBehaviour* scooter = side->Scooter();
                scooter && scooter->IsScooterTaken && scooter->IsRiding)
                side->ResetScooter();

    // The timer, not the closing of the popup, releases the lock. After an offer at 0 s, an entry
    // at 2 s is ignored and one at 3.5 s is offered again. An avatar that simply stays inside gets
    // no second offer, because only an entry is checked.
    _locker = true;
    if (ZantraNavigation::PopupManager* popups = ZantraNavigation::Nav::Popup())
        popups->Register(GameContentTypes::FinishPopup, ZantraNavigation::NavigationType::Stack);
    engine::Ref<FinishPlaceBehaviour> self(this);
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(kLockDuration, [self] {
        if (FinishPlaceBehaviour* place = self.Get()) place->_locker = false;
    });
}

}  // namespace game
