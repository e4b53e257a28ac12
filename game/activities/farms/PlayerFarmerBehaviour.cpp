/*
 * Ties the start panel, the tools and rage mode to three callbacks of the base farmer: entering a
 * farm group shows the panel, leaving hides it, and completing a step resets it and shows the next
 * one. Starts come in through StartMiniGame or StartMiniGameWithReward, and each immediate start
 * ends in PrepareTool for _syncWorkingType. A rewarded start outside rage only starts rage and
 * leaves the rest to the rage-start handler. Panel requests go out through events shared by the
 * farmers of a process, while rage subscriptions are tracked per farmer and dropped in OnDestroy.
 */
#include "game/activities/farms/PlayerFarmerBehaviour.h"

#include "engine/core/ProcessState.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/FarmTool.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/assets/AssetController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/screens/guidance/UINavigationTutorialController.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/RageModeBehaviour.h"

namespace game {

namespace {

constexpr int kOtherFarmYield = 50;

struct Statics {
    engine::Event<IMiniGame*> showFarmerUI;
    engine::Event<> hideFarmerUI;
    engine::Event<> resetFarmerUI;
};

Statics& S() {
    static engine::ProcessLocal<Statics> statics;
    return *statics;
}

// Gives the calories of one whole farm at the given level, which GetCalorieAmount then splits into
// units. The fallback of 50 applies when there is no calorie controller or the type matches no
// case.
int FarmYield(FarmType type, int level) {
    CalorieController* calories = CalorieController::Instance();
    if (!calories) return kOtherFarmYield;
    switch (type) {
        case FarmType::Burger:
            return calories->GetBurgerFarmCalorie(level);
        case FarmType::Gatorade:
            return calories->GetGatoradeFarmCalorie(level);
        case FarmType::Pizza:
            return calories->GetPizzaFarmCalorie(level);
        case FarmType::Donut:
            return calories->GetDonutFarmCalorie(level);
        case FarmType::Strawberry:
            return calories->GetStrawberryFarmCalorie(level);
    }
    return kOtherFarmYield;
}

}  // namespace

engine::Event<IMiniGame*>& PlayerFarmerBehaviour::ShowFarmerUI() {
    return S().showFarmerUI;
}
engine::Event<>& PlayerFarmerBehaviour::HideFarmerUI() {
    return S().hideFarmerUI;
}
engine::Event<>& PlayerFarmerBehaviour::ResetFarmerUI() {
    return S().resetFarmerUI;
}

Player* PlayerFarmerBehaviour::Avatar() const {
    return dynamic_cast<Player*>(_farmerComponent.Get());
}

// Null when the farmer component is unset or is not a Player, so callers test the result before
// use.
MiniGameController* PlayerFarmerBehaviour::Dispatcher() const {
    Player* player = Avatar();
    return player ? player->MiniGames.Get() : nullptr;
}

std::string PlayerFarmerBehaviour::RewardedReason() const {
    return "Farm-" + std::string(FarmWorkingTypeName(_syncWorkingType));
}

std::string PlayerFarmerBehaviour::TutorialKey(FarmWorkingType step) {
    return "UITutorialAnimalFarm_" + std::string(FarmWorkingTypeName(step));
}

// All three conditions must hold at once. The answer also decides which button PlayTutorial points
// at.
bool PlayerFarmerBehaviour::IsFreeRewarded() const {
    return CanFreeRewarded() && !PlayerData::Instance().FreeRewardedWatched() &&
           GameConfig::Instance().FarmFreeRewarded.Value();
}

// Raises the event even when the value stays the same, so listeners must read IsMiniGameActive
// rather than treat each event as a flip. Leaving a farm without having started, for example,
// still raises it with false.
void PlayerFarmerBehaviour::SetMiniGameActive(bool active) {
    _miniGameActive = active;
    miniGameActiveStateChanged_.Raise();
}

void PlayerFarmerBehaviour::StartMiniGame() {
    SetMiniGameActive(true);
    OnFarmButtonClicked(false);
}

// Under rage the start happens at once and startMiniGame is not consulted. Outside rage the
// parameter is kept for the rage-start event: true starts the activity then, false only shows the
// panel again.
void PlayerFarmerBehaviour::StartMiniGameWithReward(bool startMiniGame) {
    if (IsRageContinues()) {
        // The flag is set before the event so that listeners already see an active activity.
        // _initialRageFlag records that this start made its own addition of the rage-end handler,
        // which exit or completion has to take back.
        _miniGameActive = true;
        _initialRageFlag = true;
        miniGameActiveStateChanged_.Raise();
        OnFarmButtonClicked(true);
        AddRageEndHandler();
        return;
    }
    StartRage();
    ListenForRageStart(startMiniGame);
    StopActiveTutorial();
}

void PlayerFarmerBehaviour::OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement,
                                                  MiniGameBar* /*miniGameBar*/) {
    // After an instant start the activity is already running, so the panel is not dressed for
    // another start.
    if (_instantStarted || !uiElement) return;
    if (AssetController* assets = AssetController::Instance())
        uiElement->SetSprites(
            assets->GetMiniGameStartUISprite(MiniGames::Farm, static_cast<int>(_syncWorkingType)));
    if (IsRageContinues()) uiElement->ShowRageModeMiniGameStartUI();
}

void PlayerFarmerBehaviour::OnMiniGameStartUIActiveStateChanged(bool active) {
    MiniGameController* dispatcher = Dispatcher();
    if (dispatcher) dispatcher->OnStartPanelActiveStateChanged(this, MiniGames::Farm, active);
}

void PlayerFarmerBehaviour::OnFarmButtonClicked(bool rewarded) {
    StopActiveTutorial();
    if (MiniGameController* dispatcher = Dispatcher()) dispatcher->SetCurrentMinigame(MiniGames::Farm);
    // The base farmer's current step picks the tool, so the same button serves harvesting,
    // watering and sowing.
    PrepareTool(_syncWorkingType, rewarded);
}

// Gets the tool for the step from the matching Prepare method and then marks it as rewarded or
// not. The mark is written on each start, so false also clears a mark left on a tool from an
// earlier rewarded start. Without a tool nothing is marked.
void PlayerFarmerBehaviour::PrepareTool(FarmWorkingType step, bool rewarded) {
    FarmTool* tool = nullptr;
    switch (step) {
        case FarmWorkingType::Harvest:
            tool = PrepareHarvestTool();
            break;
        case FarmWorkingType::Water:
            if (Player* player = Avatar())
                if (AnimationBehaviour* animations = player->Animations()) animations->ResetAnimator();
            tool = PrepareWaterTool();
            break;
        case FarmWorkingType::Sow:
            tool = PrepareSeedTool();
            break;
    }
    if (tool) tool->SetRewarded(rewarded);
}

// Takes the step as a parameter because completion passes the next step, while the other callers
// pass the current one. The step only selects the tutorial; the panel itself receives the farmer.
void PlayerFarmerBehaviour::ShowMinigameUI(FarmWorkingType step) {
    if (IsRageContinues()) ToggleRageUI(true);
    PlayTutorial(step);
    ShowFarmerUI().Raise(this);
}

void PlayerFarmerBehaviour::HideMiniGameUI() {
    if (IsRageContinues()) ToggleRageUI(false);
    // Clearing this lets OnShowMiniGameStartUI dress the panel again on the next visit.
    _instantStarted = false;
    StopActiveTutorial();
    HideFarmerUI().Raise();
}

void PlayerFarmerBehaviour::ResetMiniGameUI() {
    ResetFarmerUI().Raise();
}

void PlayerFarmerBehaviour::OnSyncFarmEntered() {
    FarmerBehaviour::OnSyncFarmEntered();
    ShowMinigameUI(_syncWorkingType);
    // When rage is already running on entry, the panel has its rage look, so the farmer must hear
    // the end of rage to reset it. This addition is separate from the one a rewarded start makes.
    if (IsRageContinues()) AddRageEndHandler();
}

void PlayerFarmerBehaviour::OnSyncFarmExit() {
    FarmerBehaviour::OnSyncFarmExit();
    HideMiniGameUI();
    if (MiniGameController* dispatcher = Dispatcher()) dispatcher->SetCurrentMinigame(MiniGames::None);
    SetMiniGameActive(false);
    // Takes back the addition made on entry, and the block below takes back that of a rewarded
    // start. Entering under rage gives 1, a rewarded start gives 2, and leaving while rage still
    // runs brings the count to 0. A removal at 0 does nothing.
    if (IsRageContinues()) RemoveRageEndHandler();
    if (_initialRageFlag) {
        _initialRageFlag = false;
        RemoveRageEndHandler();
    }
}

// The finished tool is broken and the activity set inactive before the panel is shown for the next
// step, so the player has to start that step anew.
void PlayerFarmerBehaviour::OnSyncFarmCompleted(FarmWorkingType next) {
    BreakTool();
    _instantStarted = false;
    SetMiniGameActive(false);
    ResetMiniGameUI();
    ShowMinigameUI(next);
    // Only the addition of the rewarded start is taken back here. If the group was entered under
    // rage, the count goes from 2 to 1 and the farmer still hears the end of rage during the next
    // step.
    if (_initialRageFlag) {
        _initialRageFlag = false;
        RemoveRageEndHandler();
    }
}

// Runs from the rage-start handler as a rewarded start that skips the panel. It differs from the
// rage branch of StartMiniGameWithReward only in setting _instantStarted, which must happen before
// the event is raised so that listeners showing the panel find it set.
void PlayerFarmerBehaviour::StartMiniGameInstant() {
    _instantStarted = true;
    _miniGameActive = true;
    _initialRageFlag = true;
    miniGameActiveStateChanged_.Raise();
    OnFarmButtonClicked(true);
    AddRageEndHandler();
}

void PlayerFarmerBehaviour::ShowMiniGameUIOnRageStarted() {
    ShowMinigameUI(_syncWorkingType);
}

void PlayerFarmerBehaviour::HideMiniGameUIOnRageEnded() {
    // A running activity keeps its state when rage ends; only a panel still waiting for a start is
    // reset and shown again.
    if (_miniGameActive) return;
    ResetMiniGameUI();
    ShowMinigameUI(_syncWorkingType);
}

// Works once per request: it unsubscribes first, then follows the choice stored by
// ListenForRageStart. A later rage start is ignored until that method is called again.
void PlayerFarmerBehaviour::OnRageStarted() {
    RageModeBehaviour::OnRageStarted().Unsubscribe(this, &PlayerFarmerBehaviour::OnRageStarted);
    rageStartListening_ = false;
    if (rageStartInstant_)
        StartMiniGameInstant();
    else
        ShowMiniGameUIOnRageStarted();
}

void PlayerFarmerBehaviour::OnRageEnded() {
    // Every outstanding addition hears the same end and takes itself back.
    rageEndHandlers_ = 0;
    RageModeBehaviour::OnRageEnded().Unsubscribe(this, &PlayerFarmerBehaviour::OnRageEnded);
    HideMiniGameUIOnRageEnded();
}

// One amount goes both to the calorie gain and to the fatness change, with this farmer passed as
// the source of the latter. Without a controller the amount is dropped.
void PlayerFarmerBehaviour::CollectCallback(float calorieAmount) {
    CalorieController* calories = CalorieController::Instance();
    if (!calories) return;
    calories->GainCalorie(calorieAmount);
    calories->ChangeFatness(calorieAmount, this);
}

float PlayerFarmerBehaviour::GetCalorieAmount(int collectSize) {
    const FarmBehaviour* first =
        _farmBehaviours.empty() ? nullptr : dynamic_cast<FarmBehaviour*>(_farmBehaviours[0].Get());
    if (!first || collectSize <= 0) return 0.0f;
    // The first farm counts without a readiness check, whereas partners count only when they are
    // crop farms that are active and ready.
    int farms = 1;
    int points = first->SeedPointCount();
    for (const engine::Ref<BaseSyncFarmBehavior>& partner : first->SynchronizedFarms) {
        const auto* crop = dynamic_cast<const FarmBehaviour*>(partner.Get());
        if (!crop || !crop->IsActiveAndFarmReady()) continue;
        ++farms;
        points += crop->SeedPointCount();
    }
    // A group without points yields nothing rather than dividing by none.
    if (points <= 0) return 0.0f;
    // With a yield of 50, two farms of 10 points each, 5 units per point and no multiplier, one
    // unit pays 50 * 2 / 20 / 5 = 1. All 20 points then pay 100, which is the yield of both farms.
    const float yield =
        static_cast<float>(FarmYield(first->FarmType, PlayerData::Instance().CalorieStorageLevel()));
    const float multiplier = first->CalorieMultiplierActivated ? first->CalorieMultiplier() : 1.0f;
    return yield * static_cast<float>(farms) / static_cast<float>(points) / static_cast<float>(collectSize) *
           multiplier;
}

// The events outlive the farmer, so its handlers must be gone before it is. One removal is enough
// for any count above zero, because only the first addition subscribes.
void PlayerFarmerBehaviour::OnDestroy() {
    if (rageEndHandlers_ > 0)
        RageModeBehaviour::OnRageEnded().Unsubscribe(this, &PlayerFarmerBehaviour::OnRageEnded);
    if (rageStartListening_)
        RageModeBehaviour::OnRageStarted().Unsubscribe(this, &PlayerFarmerBehaviour::OnRageStarted);
    rageEndHandlers_ = 0;
    rageStartListening_ = false;
    FarmerBehaviour::OnDestroy();
}

bool PlayerFarmerBehaviour::IsRageContinues() const {
    const RageModeBehaviour* rage = _rageModeBehaviour.Get();
    return rage && rage->IsRageContinues();
}

void PlayerFarmerBehaviour::StartRage() {
    if (RageModeBehaviour* rage = _rageModeBehaviour.Get()) rage->StartRage();
}

void PlayerFarmerBehaviour::ToggleRageUI(bool on) {
    if (RageModeBehaviour* rage = _rageModeBehaviour.Get()) rage->ToggleUI(on);
}

void PlayerFarmerBehaviour::StopActiveTutorial() {
    if (UINavigationTutorialController* tutorials = UINavigationTutorialController::Instance())
        tutorials->StopActiveTutorial();
}

NavigationTutorialTarget* PlayerFarmerBehaviour::GetNavigationTutorialTarget() const {
    for (const engine::Ref<BaseSyncFarmBehavior>& registered : _farmBehaviours)
        if (const auto* crop = dynamic_cast<const FarmBehaviour*>(registered.Get()))
            if (NavigationTutorialTarget* target = crop->NavigationTutorialTarget.Get()) return target;
    return nullptr;
}

void PlayerFarmerBehaviour::PlayTutorial(FarmWorkingType step) {
    const NavigationTutorialTarget* target = GetNavigationTutorialTarget();
    // A target already completed gets no hand tutorial, and neither does a group in which no farm
    // has a target.
    if (!target || target->Completed) return;
    UINavigationTutorialController* tutorials = UINavigationTutorialController::Instance();
    if (!tutorials) return;
    // The hand points at the rewarded button when that start is free or rage is running, and at
    // the plain button otherwise.
    const UITutorialType button = IsFreeRewarded() || IsRageContinues()
                                      ? UITutorialType::MinigameRewardedButton
                                      : UITutorialType::MinigameButton;
    tutorials->Play(TutorialKey(step), button, {});
}

// Only the step from 0 to 1 subscribes and only the step from 1 to 0 in RemoveRageEndHandler
// unsubscribes, so several additions still give one call.
void PlayerFarmerBehaviour::AddRageEndHandler() {
    if (rageEndHandlers_++ == 0)
        RageModeBehaviour::OnRageEnded().Subscribe(this, &PlayerFarmerBehaviour::OnRageEnded);
}

void PlayerFarmerBehaviour::RemoveRageEndHandler() {
    if (rageEndHandlers_ == 0) return;
    if (--rageEndHandlers_ == 0)
        RageModeBehaviour::OnRageEnded().Unsubscribe(this, &PlayerFarmerBehaviour::OnRageEnded);
}

// A second request before rage starts replaces the stored choice without subscribing again, so the
// last caller decides what the start of rage does.
void PlayerFarmerBehaviour::ListenForRageStart(bool instant) {
    rageStartInstant_ = instant;
    if (rageStartListening_) return;
    RageModeBehaviour::OnRageStarted().Subscribe(this, &PlayerFarmerBehaviour::OnRageStarted);
    rageStartListening_ = true;
}

}  // namespace game
