/*
 * Turns tosses into coins and collected coins into a popup. TryForCoinWithChance raises a shared
 * static event, each controller that subscribed in Start answers it with Toss, and the coin later
 * calls EnableMultiplyUI on the controller that made it. CoinExist is the gate between these
 * steps: Toss sets it, and either the coin's expiry or OnPopupClosed clears it.
 */
#include "game/world/feedback/RandomCoinController.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PopupManager.h"
#include "foundation/numbers/Extensions.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/debug/DebugOptions.h"
#include "game/screens/screens/RandomCoinPopupParams.h"
#include "game/world/avatar/Player.h"
#include "game/world/feedback/RandomCoinBehaviour.h"

namespace game {

engine::Event<>& RandomCoinController::CoinTossed() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}

void RandomCoinController::TryForCoinWithChance(float chance, bool isPlayer) {
    if (!isPlayer) return;
    // A chance of 5 is met by the draws 0 to 5, so six draws in a hundred raise the event.
    if (static_cast<float>(engine::Random::Range(0, 100)) <= chance) CoinTossed().Raise();
}

void RandomCoinController::Start() {
    _player = engine::SceneObject::FindObjectOfType<Player>();
    // The flag keeps it to one listener per controller and lets OnDestroy skip the removal when
    // Start has not run. The subscription lasts while the controller is disabled, which is why
    // OnCoinTossed checks for that.
    if (!subscribed_) CoinTossed().Subscribe(this, &RandomCoinController::OnCoinTossed);
    subscribed_ = true;
}

void RandomCoinController::OnDestroy() {
    if (subscribed_) CoinTossed().Unsubscribe(this, &RandomCoinController::OnCoinTossed);
    subscribed_ = false;
}

void RandomCoinController::Update() {
#if TONDERA_DEBUG_OPTIONS_ENABLED
    // Free coins and coins on demand are for testers only: a release build reads no key here.
    if (engine::Input::GetKeyDown(engine::KeyCode::Alpha3))
        EnableMultiplyUI(Tamvira::FloatingPoint::Extensions::Scientify(DeveloperPopupCoins), nullptr,
                         nullptr);
    // A toss by key skips the chance draw but still yields nothing while a coin exists.
    if (engine::Input::GetKeyDown(engine::KeyCode::A)) Toss();
#endif
}

RandomCoinBehaviour* RandomCoinController::Toss() {
    if (CoinExist) return nullptr;
    Player* player = _player.Get();
    if (!player || !_coinTemplate) {
        engine::Log::Warning("RandomCoinController: no avatar or no coin template, no coin tossed");
        return nullptr;
    }
    const engine::Vector3 at = player->GetTransform().Position() + engine::Vector3(0.0f, SpawnHeight, 0.0f);
    engine::SceneObject& copy =
        _coinTemplate.Instantiate(at, engine::Quaternion::Euler(0.0f, SpawnYaw, 0.0f));
    RandomCoinBehaviour* coin = copy.GetComponent<RandomCoinBehaviour>();
    if (!coin) {
        engine::Log::Error("RandomCoinController: the coin template carries no RandomCoinBehaviour");
        // The copy is removed because nothing would expire or collect it; CoinExist stays false,
        // so a later toss can try again.
        engine::SceneObject::Destroy(copy);
        return nullptr;
    }
    coin->Initialize(*this);
    CoinExist = true;
    return coin;
}

void RandomCoinController::EnableMultiplyUI(Tamvira::FloatingPoint::ScientificFloatPtr coins,
                                            RandomCoinBehaviour* randomCoin,
                                            std::function<void(bool)> closeCallback) {
    engine::Log::Info("<color=red>Opening random coin popup</color>");
    engine::Ref<RandomCoinController> self(this);
    auto combined = [first = std::move(closeCallback), self](bool success) {
        // For a collected coin this runs the coin's own clean-up, before the controller lifts its
        // block on new tosses.
        if (first) first(success);
        if (RandomCoinController* controller = self.Get()) controller->OnPopupClosed(success);
    };
    ZantraNavigation::PopupManager* popups = ZantraNavigation::Nav::Popup();
    if (!popups) {
        // Ending the collection at once keeps the avatar from being held for a popup that never comes.
        engine::Log::Error("RandomCoinController: no popup manager, the coin's popup cannot open");
        combined(false);
        return;
    }
    popups->Register(
        std::make_shared<RandomCoinPopupParams>(std::move(coins), randomCoin, std::move(combined)));
}

void RandomCoinController::OnPopupClosed(bool /*success*/) {
    // The collected coin's object lives about 2 s longer, yet a new toss is allowed from here on.
    CoinExist = false;
    if (Player* player = _player.Get())
        if (MiniGameController* dispatcher = player->MiniGames.Get())
            dispatcher->SetCurrentMinigame(MiniGames::None);
}

}  // namespace game
