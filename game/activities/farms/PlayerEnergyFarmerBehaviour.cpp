/*
 * Runs the player's side of the energy farm: it follows the farm's stage, shows or hides the start
 * panel through shared events, and hands out the tool when a stage is started. Entering a farm
 * subscribes to its status changes and reads the current stage into _currentWorkingType, which the
 * panel, sprites and tool choice then depend on. Each status change puts the tool away, ends the
 * mini-game and offers the next startable stage. Rage mode alters the panel and the rewarded
 * start, and its end handler is counted because entering a farm and a rewarded start can each ask
 * for it.
 */
#include "game/activities/farms/PlayerEnergyFarmerBehaviour.h"

#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "game/activities/farms/BaseTool.h"
#include "game/activities/farms/EnergyFarmBehaviour.h"
#include "game/activities/farms/EnergyStatus.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/assets/AssetController.h"
#include "game/core/debug/DebugOptions.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/guidance/UINavigationTutorialController.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/RageModeBehaviour.h"

namespace game {

namespace {

// One set serves all instances, so a listener needs no farmer in hand; showFarmerUI passes along
// the farmer that raised it.
struct Statics {
    engine::Event<IMiniGame*> showFarmerUI;
    engine::Event<> hideFarmerUI;
    engine::Event<> resetFarmerUI;
};

Statics& S() {
    static engine::ProcessLocal<Statics> statics;
    return *statics;
}

// These two kinds have a tool to take up, so the start panel is offered for them alone; Shake,
// Collect and None get no panel.
bool IsStartable(EnergyWorkingType kind) {
    return kind == EnergyWorkingType::Powder || kind == EnergyWorkingType::Water;
}

}  // namespace

engine::Event<IMiniGame*>& PlayerEnergyFarmerBehaviour::ShowFarmerUI() {
    return S().showFarmerUI;
}
engine::Event<>& PlayerEnergyFarmerBehaviour::HideFarmerUI() {
    return S().hideFarmerUI;
}
engine::Event<>& PlayerEnergyFarmerBehaviour::ResetFarmerUI() {
    return S().resetFarmerUI;
}

// Null when the character is not a Player or has no controller, so callers check the result.
MiniGameController* PlayerEnergyFarmerBehaviour::Dispatcher() const {
    auto* player = dynamic_cast<Player*>(_farmerComponent.Get());
    return player ? player->MiniGames.Get() : nullptr;
}

bool PlayerEnergyFarmerBehaviour::IsRageContinues() const {
    const RageModeBehaviour* rage = _rageModeBehaviour.Get();
    return rage && rage->IsRageContinues();
}

std::string PlayerEnergyFarmerBehaviour::RewardedReason() const {
    return "GatoradeFarm-" + std::string(EnergyWorkingTypeName(_currentWorkingType));
}

bool PlayerEnergyFarmerBehaviour::IsFreeRewarded() const {
    return CanFreeRewarded() && !PlayerData::Instance().FreeRewardedWatched();
}

void PlayerEnergyFarmerBehaviour::SetMiniGameActive(bool active) {
    // Set before the event is raised, so listeners that ask for the state read the new value.
    _miniGameActive = active;
    miniGameActiveStateChanged_.Raise();
}

void PlayerEnergyFarmerBehaviour::Start() {
    _currentWorkingType = EnergyWorkingType::None;
}

void PlayerEnergyFarmerBehaviour::Update() {
#if TONDERA_DEBUG_OPTIONS_ENABLED
    // A tester's shortcut to start the stage without the panel; release builds carry none.
    if (engine::Input::GetKeyDown(engine::KeyCode::Y) && _energyFarmBehaviour())
        PrepareTool(_currentWorkingType, false);
#endif
}

void PlayerEnergyFarmerBehaviour::StartMiniGame() {
    SetMiniGameActive(true);
    PrepareTool(_currentWorkingType, false);
}

// With rage already running, the stage starts at once with the rewarded tool. Otherwise this only
// starts rage and waits for its start event, which brings the panel up again; no tool is prepared
// on that path.
void PlayerEnergyFarmerBehaviour::StartMiniGameWithReward(bool /*startMiniGame*/) {
    if (IsRageContinues()) {
        // Set directly instead of through SetMiniGameActive, so that the event goes out with both
        // flags in place.
        _miniGameActive = true;
        _initialRageFlag = true;
        miniGameActiveStateChanged_.Raise();
        PrepareTool(_currentWorkingType, true);
        // Counts on top of the request FarmAreaEntered may have made; _initialRageFlag marks this
        // one so that ClearInitialRageFlag can take it back.
        AddRageEndHandler();
        return;
    }
    if (RageModeBehaviour* rage = _rageModeBehaviour.Get()) rage->StartRage();
    // Asking again before rage has started must not subscribe twice.
    if (!rageStartListening_)
        RageModeBehaviour::OnRageStarted().Subscribe(
            this, &PlayerEnergyFarmerBehaviour::ShowMiniGameUIOnRageStarted);
    rageStartListening_ = true;
    if (UINavigationTutorialController* tutorials = UINavigationTutorialController::Instance())
        tutorials->StopActiveTutorial();
}

void PlayerEnergyFarmerBehaviour::OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement,
                                                        MiniGameBar* /*miniGameBar*/) {
    if (!uiElement) return;
    if (AssetController* assets = AssetController::Instance())
        uiElement->SetSprites(
            assets->GetMiniGameStartUISprite(MiniGames::GatoradeFarm, static_cast<int>(_currentWorkingType)));
    if (IsRageContinues()) uiElement->ShowRageModeMiniGameStartUI();
}

void PlayerEnergyFarmerBehaviour::OnMiniGameStartUIActiveStateChanged(bool active) {
    MiniGameController* dispatcher = Dispatcher();
    if (dispatcher) dispatcher->OnStartPanelActiveStateChanged(this, MiniGames::GatoradeFarm, active);
}

void PlayerEnergyFarmerBehaviour::OnFarmButtonClicked(bool rewarded) {
    PrepareTool(_currentWorkingType, rewarded);
}

// Takes up the tool for the given kind and then starts the farm's current stage. The stage is
// started for kinds without a tool as well, as long as the farm has one.
void PlayerEnergyFarmerBehaviour::PrepareTool(EnergyWorkingType kind, bool rewarded) {
    // Cleared first, so kinds that hand out no tool do not leave the previous one to be marked as
    // rewarded below.
    _currentTool = nullptr;
    switch (kind) {
        case EnergyWorkingType::Shake:
            // Shaking needs no tool in hand, so the tool goes away and the mini-game counts as
            // over.
            BreakTool();
            SetMiniGameActive(false);
            break;
        case EnergyWorkingType::Water:
            _currentTool = PrepareWaterTool();
            break;
        case EnergyWorkingType::Powder:
            _currentTool = PrepareEnergyPowderTool();
            break;
        case EnergyWorkingType::Collect:
        case EnergyWorkingType::None:
            break;
    }
    if (_currentTool) _currentTool->SetRewarded(rewarded);
    if (EnergyFarmBehaviour* farm = _energyFarmBehaviour())
        if (EnergyStatus* stage = farm->CurrentStatus()) stage->StartStatus(rewarded);
}

void PlayerEnergyFarmerBehaviour::ShowMinigameUI() {
    if (!IsStartable(_currentWorkingType)) return;
    // IsRageContinues is true only when the rage behaviour exists, so the pointer needs no check
    // of its own.
    if (IsRageContinues()) _rageModeBehaviour->ToggleUI(true);
    ShowFarmerUI().Raise(this);
}

void PlayerEnergyFarmerBehaviour::HideMinigameUI() {
    if (IsRageContinues()) _rageModeBehaviour->ToggleUI(false);
    HideFarmerUI().Raise();
}

void PlayerEnergyFarmerBehaviour::ResetMiniGameUI() {
    ResetFarmerUI().Raise();
}

void PlayerEnergyFarmerBehaviour::ListenToFarm(EnergyFarmBehaviour* farm) {
    // Dropping the earlier farm first keeps a single subscription, even when the same farm is
    // entered twice.
    StopListeningToFarm();
    farm->EnergyStatusChanged().Subscribe(this, &PlayerEnergyFarmerBehaviour::OnEnergyStatusChanged);
    listenedFarm_ = farm;
}

void PlayerEnergyFarmerBehaviour::StopListeningToFarm() {
    if (EnergyFarmBehaviour* farm = listenedFarm_.Get())
        farm->EnergyStatusChanged().Unsubscribe(this, &PlayerEnergyFarmerBehaviour::OnEnergyStatusChanged);
    listenedFarm_ = nullptr;
}

void PlayerEnergyFarmerBehaviour::FarmAreaEntered(BaseFarmBehaviour* farm) {
    auto* energyFarm = dynamic_cast<EnergyFarmBehaviour*>(farm);
    if (!energyFarm) return;
    EnergyFarmerBehaviour::FarmAreaEntered(farm);
    ListenToFarm(energyFarm);
    if (MiniGameController* dispatcher = Dispatcher()) dispatcher->SetCurrentMinigame(MiniGames::Farm);
    // Must come before ShowMinigameUI, which tests this kind and shows nothing while it is None.
    _currentWorkingType = EnergyFarmBehaviour::GetEnergyWorkingType(energyFarm->CurrentStatus());
    ShowMinigameUI();
    if (IsRageContinues()) AddRageEndHandler();
}

void PlayerEnergyFarmerBehaviour::FarmAreaExit(BaseFarmBehaviour* farm) {
    if (!dynamic_cast<EnergyFarmBehaviour*>(farm)) return;
    // Unsubscribed before the base class handles the exit, so a status change during it cannot
    // bring the panel back.
    StopListeningToFarm();
    EnergyFarmerBehaviour::FarmAreaExit(farm);
    _currentWorkingType = EnergyWorkingType::None;
    if (_currentTool) BreakTool();
    _currentTool = nullptr;
    SetMiniGameActive(false);
    HideMinigameUI();
    // Takes back the request made on entry, and the next call the one from a rewarded start.
    // Entering during rage and then starting with a reward counts 2; leaving brings it to 1 and
    // then 0, which unsubscribes. If rage has already ended, the count is 0 and nothing is left to
    // remove.
    if (IsRageContinues()) RemoveRageEndHandler();
    ClearInitialRageFlag();
}

void PlayerEnergyFarmerBehaviour::OnEnergyStatusChanged(EnergyStatus* status) {
    BreakTool();
    _currentTool = nullptr;
    SetMiniGameActive(false);
    _currentWorkingType = EnergyFarmBehaviour::GetEnergyWorkingType(status);
    // Stages without a panel stop here, so _initialRageFlag stays set until the next startable
    // stage or the exit.
    if (!IsStartable(_currentWorkingType)) return;
    ResetMiniGameUI();
    ShowMinigameUI();
    ClearInitialRageFlag();
}

void PlayerEnergyFarmerBehaviour::ClearInitialRageFlag() {
    if (!_initialRageFlag) return;
    _initialRageFlag = false;
    RemoveRageEndHandler();
}

void PlayerEnergyFarmerBehaviour::ShowMiniGameUIOnRageStarted() {
    // Listens for a single start; the next rewarded request subscribes anew.
    RageModeBehaviour::OnRageStarted().Unsubscribe(this,
                                                   &PlayerEnergyFarmerBehaviour::ShowMiniGameUIOnRageStarted);
    rageStartListening_ = false;
    ShowMinigameUI();
}

void PlayerEnergyFarmerBehaviour::HideMiniGameUIOnRageEnded() {
    // Every outstanding addition hears the same end and takes itself back.
    rageEndHandlers_ = 0;
    RageModeBehaviour::OnRageEnded().Unsubscribe(this,
                                                 &PlayerEnergyFarmerBehaviour::HideMiniGameUIOnRageEnded);
    // A mini-game under way is left alone; otherwise the panel is reset and shown again without
    // its rage look.
    if (_miniGameActive) return;
    ResetMiniGameUI();
    ShowMinigameUI();
}

void PlayerEnergyFarmerBehaviour::AddRageEndHandler() {
    // Only the step from 0 to 1 subscribes; later requests just raise the count, so the handler
    // runs once per rage end.
    if (rageEndHandlers_++ == 0)
        RageModeBehaviour::OnRageEnded().Subscribe(this,
                                                   &PlayerEnergyFarmerBehaviour::HideMiniGameUIOnRageEnded);
}

void PlayerEnergyFarmerBehaviour::RemoveRageEndHandler() {
    // The end of rage sets the count to 0 while requests may still be taken back later, so it must
    // not fall below zero.
    if (rageEndHandlers_ == 0) return;
    if (--rageEndHandlers_ == 0)
        RageModeBehaviour::OnRageEnded().Unsubscribe(this,
                                                     &PlayerEnergyFarmerBehaviour::HideMiniGameUIOnRageEnded);
}

// The rage events are static and outlive this object, so subscriptions left behind would call into
// a destroyed farmer.
void PlayerEnergyFarmerBehaviour::OnDestroy() {
    StopListeningToFarm();
    if (rageEndHandlers_ > 0)
        RageModeBehaviour::OnRageEnded().Unsubscribe(this,
                                                     &PlayerEnergyFarmerBehaviour::HideMiniGameUIOnRageEnded);
    if (rageStartListening_)
        RageModeBehaviour::OnRageStarted().Unsubscribe(
            this, &PlayerEnergyFarmerBehaviour::ShowMiniGameUIOnRageStarted);
    // Cleared before leaving the farm, so that a FarmAreaExit call coming back from it finds no
    // handler left to remove.
    rageEndHandlers_ = 0;
    rageStartListening_ = false;
    // A farm still holding this farmer in its slot or queue lets it go.
    if (EnergyFarmBehaviour* farm = _energyFarmBehaviour()) farm->ExitFarmArea(this);
    EnergyFarmerBehaviour::OnDestroy();
}

}  // namespace game
