/*
 * Turns standing in a pen into an offer on the start panel and, once the player accepts, into a
 * tool in the avatar's hands. FarmAreaEntered subscribes to the pen and calls ShowMiniGameUI,
 * which stores the offered job and animal and raises the show event; the start methods later
 * activate the tool for that stored job. Pen events take the tool away or replace the offer, and
 * rage events show the offer again. The offered job in _currentWorkingType is separate from the
 * tool's job, which the base class keeps and CurrentWorkingType returns.
 */
#include "game/activities/pens/PlayerAnimalFarmerBehaviour.h"

#include "engine/core/ProcessState.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/minigames/SubscribeOnce.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/core/assets/AssetController.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/screens/guidance/UINavigationTutorialController.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/RageModeBehaviour.h"

namespace game {

// The event is created on first use, so subscribers do not depend on the order in which static
// objects are initialised. The two events below work the same way.
engine::Event<IMiniGame*>& PlayerAnimalFarmerBehaviour::ShowAnimalFarmerUI() {
    static engine::ProcessLocal<engine::Event<IMiniGame*>> event;
    return *event;
}

engine::Event<>& PlayerAnimalFarmerBehaviour::HideAnimalFarmerUI() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}

engine::Event<>& PlayerAnimalFarmerBehaviour::ResetAnimalFarmerUI() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}

std::string PlayerAnimalFarmerBehaviour::RewardedReason() const {
    // An offered feeding gives "Animal-Feeding". Before the first offer the stored job is 0, which
    // matches no enumerator, so the result is "Animal-None".
    return "Animal-" + std::string(AnimalFarmWorkingTypeName(_currentWorkingType));
}

std::string PlayerAnimalFarmerBehaviour::TutorialKey(AnimalFarmWorkingType workingType) {
    return "UITutorialAnimalFarm_" + std::string(AnimalFarmWorkingTypeName(workingType));
}

MiniGameController* PlayerAnimalFarmerBehaviour::Dispatcher() const {
    const game::Player* player = Object().GetComponent<game::Player>();
    return player ? player->MiniGames.Get() : nullptr;
}

bool PlayerAnimalFarmerBehaviour::IsRageContinues() const {
    const RageModeBehaviour* rage = _rageModeBehaviour.Get();
    return rage && rage->IsRageContinues();
}

void PlayerAnimalFarmerBehaviour::SetMiniGameActive(bool active) {
    // The flag is set before the event is raised, so a listener that asks IsMiniGameActive gets
    // the new value. The event is raised even when the value did not change.
    _miniGameActivate = active;
    miniGameActiveStateChanged_.Raise();
}

void PlayerAnimalFarmerBehaviour::StopActiveTutorial() {
    if (UINavigationTutorialController* tutorials = UINavigationTutorialController::Instance())
        tutorials->StopActiveTutorial();
}

void PlayerAnimalFarmerBehaviour::StartMiniGame() {
    SetMiniGameActive(true);
    OnAnimalFarmButtonClicked(false);
}

void PlayerAnimalFarmerBehaviour::OnAnimalFarmButtonClicked(bool isRewarded) {
    StopActiveTutorial();
    if (MiniGameController* dispatcher = Dispatcher()) dispatcher->SetCurrentMinigame(MiniGames::Animal);
    ActivateTool(_currentWorkingType, isRewarded);
}

void PlayerAnimalFarmerBehaviour::StartMiniGameWithReward(bool /*startMiniGame*/) {
    // With rage already running, the rewarded tool is handed out at once. Otherwise no tool is
    // activated and the activity flag stays as it was; the method asks for rage and subscribes
    // OnRageStarted.
    if (IsRageContinues()) {
        _miniGameActivate = true;
        // Remembers that a rewarded start subscribed OnRageEnded, so that leaving the pen or a
        // change of job can remove the handler.
        _initialRageFlag = true;
        miniGameActiveStateChanged_.Raise();
        OnAnimalFarmButtonClicked(true);
        SubscribeOnce(RageModeBehaviour::OnRageEnded(), this, &PlayerAnimalFarmerBehaviour::OnRageEnded);
        return;
    }
    if (RageModeBehaviour* rage = _rageModeBehaviour.Get()) rage->StartRage();
    SubscribeOnce(RageModeBehaviour::OnRageStarted(), this, &PlayerAnimalFarmerBehaviour::OnRageStarted);
    StopActiveTutorial();
}

void PlayerAnimalFarmerBehaviour::OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement,
                                                        MiniGameBar* /*miniGameBar*/) {
    if (!uiElement) return;
    // Feeding looks the same for each animal, so its own number 100 is the subtype, while other
    // jobs use the animal's number: harvesting animal 3 looks up subtype 3. An animal numbered 100
    // would share the feeding entry.
    const int subType = _currentWorkingType == AnimalFarmWorkingType::Feeding
                            ? static_cast<int>(AnimalFarmWorkingType::Feeding)
                            : static_cast<int>(_currentAnimalType);
    if (AssetController* assets = AssetController::Instance())
        uiElement->SetSprites(assets->GetMiniGameStartUISprite(MiniGames::Animal, subType));
    if (IsRageContinues()) uiElement->ShowRageModeMiniGameStartUI();
}

void PlayerAnimalFarmerBehaviour::OnMiniGameStartUIActiveStateChanged(bool active) {
    MiniGameController* dispatcher = Dispatcher();
    if (dispatcher) dispatcher->OnStartPanelActiveStateChanged(this, MiniGames::Animal, active);
}

void PlayerAnimalFarmerBehaviour::ShowMiniGameUI(AnimalFarmWorkingType workingType,
                                                 game::AnimalType animalType) {
    const bool rage = IsRageContinues();
    // The unchecked dereference relies on IsRageContinues, which is true only when the reference
    // resolves.
    if (rage) _rageModeBehaviour->ToggleUI(true);
    // Pens without a target are passed over, and the first one with a target alone decides: its
    // tutorial plays if it is not completed and rage is off.
    for (AnimalFarmBehaviour* pen : AnimalFarms()) {
        NavigationTutorialTarget* target = pen->NavigationTutorialTarget();
        if (!target) continue;
        if (!target->Completed && !rage)
            if (UINavigationTutorialController* tutorials = UINavigationTutorialController::Instance())
                tutorials->Play(TutorialKey(workingType), UITutorialType::MinigameButton, {});
        break;
    }
    // Both values are stored before the event, because a handler may call back at once into
    // OnShowMiniGameStartUI or RewardedReason, which read them.
    _currentWorkingType = workingType;
    _currentAnimalType = animalType;
    ShowAnimalFarmerUI().Raise(this);
}

void PlayerAnimalFarmerBehaviour::HideMiniGameUI() {
    if (IsRageContinues()) _rageModeBehaviour->ToggleUI(false);
    StopActiveTutorial();
    HideAnimalFarmerUI().Raise();
}

void PlayerAnimalFarmerBehaviour::SubscribePen(AnimalFarmBehaviour& pen) {
    SubscribeOnce(pen.SuggestedWorkChanged(), this, &PlayerAnimalFarmerBehaviour::OnSuggestedWorkChanged);
    SubscribeOnce(pen.AllFeedingTroughFilled(), this, &PlayerAnimalFarmerBehaviour::OnAllFeedingTroughFilled);
}

void PlayerAnimalFarmerBehaviour::UnsubscribePen(AnimalFarmBehaviour& pen) {
    pen.SuggestedWorkChanged().Unsubscribe(this, &PlayerAnimalFarmerBehaviour::OnSuggestedWorkChanged);
    pen.AllFeedingTroughFilled().Unsubscribe(this, &PlayerAnimalFarmerBehaviour::OnAllFeedingTroughFilled);
}

void PlayerAnimalFarmerBehaviour::FarmAreaEntered(AnimalFarmBehaviour* pen) {
    if (!pen) return;
    _currentFarm = pen;
    // Subscribed before the early returns below, so a pen that makes no offer now can still make
    // one when its suggested work changes.
    SubscribePen(*pen);
    AnimalFarmerBehaviour::FarmAreaEntered(pen);
    const AnimalFarmWorkingType w = pen->SuggestedWorkingType;
    // With the tool for the same job already out, work goes on without a new offer. The tool check
    // is needed because _currentWorkingType survives leaving a pen: on coming back the job may be
    // equal while the hands are empty, and the offer has to appear.
    if (w == _currentWorkingType && CurrentTool()) return;
    if (w == AnimalFarmWorkingType::Harvest && pen->HarvestableAnimalCount() <= 0) return;
    ShowMiniGameUI(w, pen->AnimalFarmType());
    if (IsRageContinues())
        SubscribeOnce(RageModeBehaviour::OnRageEnded(), this, &PlayerAnimalFarmerBehaviour::OnRageEnded);
}

void PlayerAnimalFarmerBehaviour::FarmAreaExit(AnimalFarmBehaviour* pen) {
    AnimalFarmerBehaviour::FarmAreaExit(pen);
    SetMiniGameActive(false);
    if (pen) UnsubscribePen(*pen);
    HideMiniGameUI();
    if (IsRageContinues())
        RageModeBehaviour::OnRageEnded().Unsubscribe(this, &PlayerAnimalFarmerBehaviour::OnRageEnded);
    // Tested apart from the rage state, so the handler of a rewarded start is removed even if rage
    // is no longer running.
    if (_initialRageFlag) {
        _initialRageFlag = false;
        RageModeBehaviour::OnRageEnded().Unsubscribe(this, &PlayerAnimalFarmerBehaviour::OnRageEnded);
    }
}

void PlayerAnimalFarmerBehaviour::OnAllFeedingTroughFilled() {
    // Full troughs end only feeding in progress; a harvest or an offer not yet accepted is left
    // alone.
    if (!CurrentTool() || CurrentWorkingType() != AnimalFarmWorkingType::Feeding) return;
    DeactivateTools();
    SetMiniGameActive(false);
}

void PlayerAnimalFarmerBehaviour::OnSuggestedWorkChanged(AnimalFarmWorkingType workingType,
                                                         game::AnimalType animalType) {
    if (workingType == _currentWorkingType) return;
    // The old tool and the active flag go first, so the new offer is raised with the activity
    // already stopped.
    DeactivateTools();
    SetMiniGameActive(false);
    ResetAnimalFarmerUI().Raise();
    ShowMiniGameUI(workingType, animalType);
    if (_initialRageFlag) {
        _initialRageFlag = false;
        RageModeBehaviour::OnRageEnded().Unsubscribe(this, &PlayerAnimalFarmerBehaviour::OnRageEnded);
    }
}

void PlayerAnimalFarmerBehaviour::OnRageStarted() {
    RageModeBehaviour::OnRageStarted().Unsubscribe(this, &PlayerAnimalFarmerBehaviour::OnRageStarted);
    ShowMiniGameUI(_currentWorkingType, _currentAnimalType);
}

void PlayerAnimalFarmerBehaviour::OnRageEnded() {
    RageModeBehaviour::OnRageEnded().Unsubscribe(this, &PlayerAnimalFarmerBehaviour::OnRageEnded);
    // A running activity keeps its tool and panel when rage ends. Without one, the panel is reset
    // and the same offer is shown again, now without the rage look.
    if (_miniGameActivate) return;
    ResetAnimalFarmerUI().Raise();
    ShowMiniGameUI(_currentWorkingType, _currentAnimalType);
}

void PlayerAnimalFarmerBehaviour::OnDestroy() {
    RageModeBehaviour::OnRageStarted().Unsubscribe(this, &PlayerAnimalFarmerBehaviour::OnRageStarted);
    RageModeBehaviour::OnRageEnded().Unsubscribe(this, &PlayerAnimalFarmerBehaviour::OnRageEnded);
    for (AnimalFarmBehaviour* pen : AnimalFarms()) UnsubscribePen(*pen);
    // _currentFarm is the pen entered last and is not cleared on exit, so it may be missing from
    // the list above. When it is in both, it is unsubscribed twice, so Unsubscribe has to accept a
    // handler that is already gone.
    if (AnimalFarmBehaviour* pen = _currentFarm.Get()) UnsubscribePen(*pen);
    // This override replaces the base version, which drops the feeding subscription, so it has to
    // be called explicitly.
    AnimalFarmerBehaviour::OnDestroy();
}

}  // namespace game
