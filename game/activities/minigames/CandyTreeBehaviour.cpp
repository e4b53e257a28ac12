/*
 * Grows candies on a tree's spawn points, stores their number and runs the shaking game that drops
 * them. Awake picks the look whose candy list the rest works on, Start fills it from the saved
 * count, and Update adds to it between runs. A run goes from the start panel to the hold clip's
 * event, which opens the taps; each tap then drops one candy until none is left. The list, the
 * spawn points and the saved count have to change together, so GrowOne and DropApple are the
 * places that add and remove candies.
 */
#include "game/activities/minigames/CandyTreeBehaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "foundation/device/ZanVibrationController.h"
#include "foundation/pool/ObjectPoolExtensions.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/map/MapController.h"
#include "game/activities/minigames/CandyTree.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/assets/AssetController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/finish/FinishController.h"
#include "game/core/flow/GameController.h"
#include "game/core/input/InputController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/guidance/NavigationTutorialSource.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/screens/guidance/UINavigationTutorialController.h"
#include "game/screens/hud/MiniGameBar.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/world/animals/FoodBehaviour.h"
#include "game/world/animals/SpawnPointBehaviour.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/buildings/ResourceFullIndicatorBehaviour.h"

namespace game {

namespace {

using Pool = BexToolbox::Packages::YolObjectPool::ObjectPoolExtensions;
using ZantraCoroutine::CoroutineController;

// StopWobble and BlendAnim both end on this fixed rotation, not on one remembered from before the
// wobble.
const engine::Vector3 kRestRotation{0.0f, 90.0f, 0.0f};
constexpr float kWobbleStep = 0.3f;
constexpr float kWobbleInterval = 0.007f;

// The last entry k with indexes[k] == index, or -1.
int LastIndexOf(const PlayerData::IntList& indexes, int index) {
    // Searching from the end means that, should an index be stored twice, loading and saving both
    // settle on the same, latest entry.
    for (int k = static_cast<int>(indexes.Count()) - 1; k >= 0; --k)
        if (indexes[k] == index) return k;
    return -1;
}

}  // namespace

int CandyTreeBehaviour::MAXCandyCount() const {
    return std::max(1, GameConfig::Instance().MaxSweetCountOnTree.Value());
}

float CandyTreeBehaviour::RespawnTime() const {
    return GameConfig::Instance().CandyRespawnTime.Value();
}

// ---- set-up

void CandyTreeBehaviour::Awake() {
    BaseMiniGameBehaviour::Awake();
    ShowOwnLook();
    // The game may finish initialising after this tree is gone, so the callback holds a Ref and
    // checks it.
    engine::Ref<CandyTreeBehaviour> self(this);
    if (GameController* game = GameController::Instance())
        game->DoAfterInitialized([self] {
            CandyTreeBehaviour* tree = self.Get();
            if (!tree || !GameConfig::Instance().FarmRegionCalorieMultiplierEnabled.Value()) return;
            // This only prepares the value: CalorieMultiplier() still returns 1 until
            // OnRegionTreeUnlocked sets CalorieMultiplierActivated, and that event brings its own
            // multiplier.
            tree->_calorieMultiplier = GameConfig::Instance().FarmRegionCalorieMultiplier.Value();
            tree->ListenForRegions(true);
        });
}

void CandyTreeBehaviour::ShowOwnLook() {
    for (CandyTree* look : Object().GetComponentsInChildren<CandyTree>(true)) {
        _candyTreesList.emplace_back(look);
        // The first look of the right kind wins; a second one of the same kind is hidden with the
        // others.
        if (!_shownTree && look->CandyTreeType() == _candyTreeType) _shownTree = look;
    }
    for (const engine::Ref<CandyTree>& look : _candyTreesList) look->Object().SetActive(look == _shownTree);
    CandyTree* shown = _shownTree.Get();
    // With no matching look `_candies` stays null. The count then reads 0, GrowOne refuses to
    // grow, and loading returns before it can overwrite the saved count.
    if (!shown) {
        engine::Log::Error("CandyTreeBehaviour: the tree " + std::to_string(_treeIndex) +
                           " has no look of its own candy kind");
        return;
    }
    _spawnPoints = shown->SpawnPoints();
    // A pointer into the shown look's own list, not a copy, so whoever reads CandiesList() on that
    // look sees each candy grown or dropped here.
    _candies = &shown->CandiesList();
    _candyPrefabs = shown->CandyPrefabs();
    if (!ResouceFull) ResouceFull = Object().GetComponentInChildren<ResourceFullIndicatorBehaviour>(true);
    if (ResourceFullIndicatorBehaviour* badge = ResouceFull.Get()) badge->SetSprite(shown->CandySprite());
}

void CandyTreeBehaviour::Start() {
    // Regrowth is timed from the moment the game was closed, not from the start of this session.
    _lastSpawn = PlayerData::Instance().QuitTime();
    FinishController::Reset().Subscribe(this, &CandyTreeBehaviour::OnReset);
    resetSubscribed_ = true;
    LoadSavedCandies();
}

void CandyTreeBehaviour::LoadSavedCandies() {
    if (!_candies) return;
    PlayerData& data = PlayerData::Instance();
    const int max = MAXCandyCount();
    // Whole respawn periods since the quit: none without a quit time or a respawn time, none for a clock
    // set back before the quit, and never more than a full tree, so the count cannot overflow.
    int regrown = 0;
    const engine::DateTime quit = data.QuitTime();
    const float respawn = RespawnTime();
    if (quit != engine::DateTime() && respawn > 0.0f) {
        // With a respawn time of 60 seconds and a quit 150 seconds ago this gives 2.5 periods, cut
        // to 2 regrown candies below.
        const double periods = (engine::Time::UtcNow() - quit).TotalSeconds() / respawn;
        if (periods >= max)
            regrown = max;
        else if (periods > 0.0)
            regrown = static_cast<int>(periods);
    }
    const std::shared_ptr<PlayerData::IntList> indexes = data.TreeCandyIndexes();
    const std::shared_ptr<PlayerData::IntList> counts = data.TreeCandyCounts();
    const int k = LastIndexOf(*indexes, _treeIndex);
    // A tree with no saved entry, or whose index has no matching count, starts full.
    if (k < 0 || k >= static_cast<int>(counts->Count())) {
        SpawnCandy(max);
    } else {
        // The sum is taken before SpawnCandy because each candy grown saves the count again. A
        // saved 3 with 2 regrown gives 5; the 64-bit sum and the clamp keep a damaged count
        // between 0 and the maximum.
        const std::int64_t saved = static_cast<std::int64_t>((*counts)[k]) + regrown;
        SpawnCandy(static_cast<int>(std::clamp<std::int64_t>(saved, 0, max)));
    }
    // SpawnCandy(0) saves nothing by itself, so this call stores the clamped count in that case
    // too.
    SaveTreeIndexAndCandies();
}

void CandyTreeBehaviour::ListenForRegions(bool listen) {
    // The flag makes repeated calls harmless: one subscription at most, and no removal without
    // one.
    if (listen == regionSubscribed_) return;
    if (listen)
        MapController::RegionTreeUnlocked().Subscribe(this, &CandyTreeBehaviour::OnRegionTreeUnlocked);
    else
        MapController::RegionTreeUnlocked().Unsubscribe(this, &CandyTreeBehaviour::OnRegionTreeUnlocked);
    regionSubscribed_ = listen;
}

void CandyTreeBehaviour::OnRegionTreeUnlocked(CandyTreeType type, float multiplier) {
    if (type != _candyTreeType) return;
    CalorieMultiplierActivated = true;
    _calorieMultiplier = multiplier;
}

void CandyTreeBehaviour::OnDestroy() {
    // These events are reached through static accessors and do not belong to the tree, so its
    // handlers must be removed before it goes.
    ListenForRegions(false);
    Unsubscribe();
    if (resetSubscribed_) FinishController::Reset().Unsubscribe(this, &CandyTreeBehaviour::OnReset);
    resetSubscribed_ = false;
    AnimRoutine.Stop();
}

// ---- candies

void CandyTreeBehaviour::SpawnCandy(int amount) {
    // An amount of zero or less grows nothing but still refreshes the badge. FillTree relies on
    // this when the tree is already full.
    for (int i = 0; i < amount; ++i)
        if (!GrowOne()) return;
    ToggleFullBadge(CurrentCandyCount() == MAXCandyCount());
}

bool CandyTreeBehaviour::GrowOne() {
    if (!_candies || _candyPrefabs.empty()) return false;
    SpawnPointBehaviour* point = nullptr;
    // Takes the first free spawn point in scene order; when all are taken nothing grows, even
    // below the maximum.
    for (const engine::Ref<SpawnPointBehaviour>& slot : _spawnPoints)
        if (slot && !slot->HasASpawn()) {
            point = slot.Get();
            break;
        }
    if (!point) return false;
    const engine::Template& prefab = _candyPrefabs[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(_candyPrefabs.size())))];
    FoodBehaviour* candy = Pool::Spawn<FoodBehaviour>(prefab, &point->GetTransform());
    if (!candy) return false;
    engine::Transform& t = candy->GetTransform();
    t.SetRotation(engine::Random::RotationUniform());
    t.SetLocalPosition(engine::Vector3::Zero());
    // DropApple makes a candy's body dynamic and gives it speed, so a pooled candy is set back
    // here; otherwise it could fall off the moment it is hung.
    if (engine::Rigidbody* body = candy->Rigidbody.Get()) {
        body->SetKinematic(true);
        body->SetVelocity(engine::Vector3::Zero());
    }
    // The point and the list are updated before the two calls below, since both work from the
    // current count.
    point->Fill(candy);
    _candies->emplace_back(candy);
    UpdatePercentageStatus();
    SaveTreeIndexAndCandies();
    return true;
}

void CandyTreeBehaviour::FillTree() {
    SpawnCandy(MAXCandyCount() - CurrentCandyCount());
}

void CandyTreeBehaviour::Update() {
    // Nothing grows during a run, so the count can only fall and the bar's fill can only rise.
    if (_miniGameInProgress || CurrentCandyCount() >= MAXCandyCount()) return;
    const float respawn = RespawnTime();
    // Written as a negated comparison so that a NaN respawn time stops regrowth as well.
    if (!(respawn > 0.0f)) return;
    const engine::DateTime now = engine::Time::UtcNow();
    if ((now - _lastSpawn).TotalSeconds() < respawn) return;
    SpawnCandy(1);
    // The wait restarts from now, so one check grows one candy however long the gap was. A clock
    // set back makes the difference negative and holds growth until the time catches up.
    _lastSpawn = now;
}

void CandyTreeBehaviour::SaveTreeIndexAndCandies() {
    PlayerData& data = PlayerData::Instance();
    const std::shared_ptr<PlayerData::IntList> indexes = data.TreeCandyIndexes();
    const std::shared_ptr<PlayerData::IntList> counts = data.TreeCandyCounts();
    // The two lists are parallel: the count at position k belongs to the tree index at position k.
    const int k = LastIndexOf(*indexes, _treeIndex);
    if (k < 0) {
        indexes->Add(_treeIndex);
        counts->Add(CurrentCandyCount());
        return;
    }
    // Lists stored out of step get their missing counts, so that every index has one.
    while (static_cast<int>(counts->Count()) <= k) counts->Add(0);
    // For example, with indexes [0, 2] and counts [5], tree 2 has k = 1; the loop extends the
    // counts to [5, 0] and this line replaces the 0.
    counts->Set(k, CurrentCandyCount());
}

void CandyTreeBehaviour::UpdatePercentageStatus() {
    // Integer division drops the fraction: 3 candies of 7 give 42, 4 of 7 give 57. With a divider
    // of 2 the mark is 50, so the fourth candy raises the event.
    const float percent = static_cast<float>(CurrentCandyCount() * 100 / MAXCandyCount());
    const float halfMark = 100.0f / _countPercentDivider;
    if (_currentFillPercent < halfMark && percent >= halfMark) onFillPercentStatusChanged_.Raise();
    // The marker follows the new fill, so the guide never leads to a tree that only offers the refill.
    if (NavigationTutorialSource* source = NavigationFoodSource.Get()) source->IsEmpty = percent < halfMark;
    // Stored last, because the test above needs the previous fill to tell a rise through the mark
    // from a tree that was already past it.
    _currentFillPercent = percent;
}

void CandyTreeBehaviour::ToggleFullBadge(bool shown) {
    if (ResourceFullIndicatorBehaviour* badge = ResouceFull.Get()) badge->Object().SetActive(shown);
}

void CandyTreeBehaviour::ShakeCandies() {
    if (!_candies) return;
    for (const engine::Ref<FoodBehaviour>& candy : *_candies) {
        if (!candy) continue;
        engine::Transform& t = candy->GetTransform();
        // Both moves are measured from this one starting height: a candy at 0 goes to -0.2 and
        // then up to 0.08.
        const float y = t.LocalPosition().y;
        engine::Tweens::MakeSequence()
            .Append(engine::Tweens::LocalMoveY(t, y - 0.2f, 0.2f).SetEase(engine::Ease::OutQuint))
            .Append(engine::Tweens::LocalMoveY(t, y + 0.08f, 0.27f).SetEase(engine::Ease::OutQuint));
    }
}

// ---- start panel

void CandyTreeBehaviour::StartMiniGame() {
    BaseMiniGameBehaviour::StartMiniGame();
    StartCandyTreeMiniGame();
}

void CandyTreeBehaviour::StartMiniGameWithReward(bool /*startMiniGame*/) {
    // Names the base version explicitly; the tree's own StartMiniGame would begin the run before
    // the refill.
    BaseMiniGameBehaviour::StartMiniGame();
    // The refill has to come before the run starts, because the run records the candy count that
    // the bar is measured against.
    FillTree();
    StartCandyTreeMiniGame();
}

void CandyTreeBehaviour::OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement, MiniGameBar* miniGameBar) {
    // Kept even when there is no panel element, as the run shows its progress on this bar.
    _miniGameBar = miniGameBar;
    if (!uiElement) return;
    // With a maximum of 7 and a divider of 2 the limit is 3.5, so 3 candies bring up the rewarded
    // button and 4 the normal one.
    const bool halfFull =
        static_cast<float>(MAXCandyCount()) / _countPercentDivider <= static_cast<float>(CurrentCandyCount());
    uiElement->ToggleRewardedButtonVisibility(!halfFull);
    uiElement->ToggleInteractionButton(halfFull);
    if (AssetController* assets = AssetController::Instance())
        uiElement->SetSprites(
            assets->GetMiniGameStartUISprite(MiniGames::CandyTree, static_cast<int>(_candyTreeType)));
}

// ---- the run

void CandyTreeBehaviour::StartCandyTreeMiniGame() {
    if (MiniGameBar* bar = _miniGameBar.Get()) {
        bar->TermKey = "Tutorial/shake";
        bar->SetText("");
        bar->SetFill(0.0f);
        bar->Object().SetActive(true);
    }
    _miniGameStartCandyCount = static_cast<float>(CurrentCandyCount());
    game::Player* player = Player();
    if (MiniGameController* dispatcher = player ? player->MiniGames.Get() : nullptr)
        dispatcher->SetCurrentMinigame(MiniGames::CandyTree);
    if (engine::VirtualCamera* camera = _vCam.Get()) camera->SetEnabled(true);
    if (player)
        if (engine::Transform* stand = _playerPos.Get())
            player->GetTransform().SetPositionAndRotation(stand->Position(), stand->Rotation());
    if (AnimationBehaviour* animations = player ? player->Animations() : nullptr)
        animations->ToggleHoldAnimation(true);
    // The hold event is shared by all trees, so a tree listens only from its own run's start. Taps
    // stay closed until the event arrives, which keeps early taps from dropping candies.
    if (!holdSubscribed_) AnimationEvents::TreeHold().Subscribe(this, &CandyTreeBehaviour::OnHold);
    holdSubscribed_ = true;
    _miniGameInProgress = true;
    // Movement stays off for the whole run; EndCandyTreeMiniGame has to turn it on again, on every
    // way out.
    if (MovementBehaviour* movement = player ? player->Movement() : nullptr) movement->Deinitialize();
    StopWobble();
    if (UINavigationTutorialController* hands = UINavigationTutorialController::Instance())
        hands->StopActiveTutorial();
    CoroutineController::DoAfterGivenTime(0.1f, [] {
        if (TutorialController* tutorials = TutorialController::Instance())
            tutorials->Play(TutorialType::Tap, {}, " ", 1.0f, nullptr);
    });
    if (game::NavigationTutorialTarget* goal = NavigationTutorialTarget.Get()) goal->CompleteTutorial();
}

void CandyTreeBehaviour::OnHold() {
    if (!tapSubscribed_) InputController::Tapped().Subscribe(this, &CandyTreeBehaviour::ShakeAt);
    tapSubscribed_ = true;
}

void CandyTreeBehaviour::Shake() {
    // Ends the previous tap's wobble first, so quick taps never leave two routines turning the
    // tree at once.
    StopWobble();
    // The taps are already open by now, so the hold event has done its work for this run.
    if (holdSubscribed_) AnimationEvents::TreeHold().Unsubscribe(this, &CandyTreeBehaviour::OnHold);
    holdSubscribed_ = false;
    game::Player* player = Player();
    if (AnimationBehaviour* animations = player ? player->Animations() : nullptr)
        animations->PlayShakeAnimation();
    if (CurrentCandyCount() == 0) {
        EndCandyTreeMiniGame();
        return;
    }
    DropApple();
    // DropApple ends the run when it takes the last candy, so the flag is read again before a new
    // wobble starts.
    if (_miniGameInProgress) AnimRoutine = engine::Routines::Start(*this, BlendAnim());
}

void CandyTreeBehaviour::DropApple() {
    // Needs at least one candy; Shake checks for that before it calls.
    const int index = engine::Random::Range(0, CurrentCandyCount());
    FoodBehaviour* candy = (*_candies)[static_cast<std::size_t>(index)].Get();
    // Frees the candy's spawn point so that GrowOne can use it again.
    for (const engine::Ref<SpawnPointBehaviour>& slot : _spawnPoints)
        if (slot && slot->FoodBehaviour() == candy) slot->Empty();
    _candies->erase(_candies->begin() + index);
    ZantraVibration::ZanVibrationController::Vibrate(ZantraVibration::Models::VibrationIntensity::Normal);
    UpdatePercentageStatus();
    if (candy) {
        if (engine::Rigidbody* body = candy->Rigidbody.Get()) {
            body->SetKinematic(false);
            body->SetVelocity(engine::Random::OnUnitSphere() * DropSpeed);
        }
        const float calories = candy->GetFoodCalorieAmount();
        candy->AutoCollect(CandyCollectDelay, CalorieMultiplier());
        // Fatness changes by the plain calories; the regional multiplier goes only to AutoCollect.
        if (CalorieController* meters = CalorieController::Instance()) meters->ChangeFatness(calories, this);
        // Detached from its spawn point, the falling candy no longer follows the tree's wobble.
        candy->GetTransform().SetParent(nullptr);
    }
    SaveTreeIndexAndCandies();
    ToggleFullBadge(false);
    if (MiniGameBar* bar = _miniGameBar.Get())
        if (_miniGameStartCandyCount > 0.0f)
            bar->SetFill(1.0f - static_cast<float>(CurrentCandyCount()) / _miniGameStartCandyCount);
    // Comes last, so the count is saved and the bar filled before the run closes.
    if (CurrentCandyCount() == 0) EndCandyTreeMiniGame();
}

void CandyTreeBehaviour::EndCandyTreeMiniGame() {
    if (engine::VirtualCamera* camera = _vCam.Get()) camera->SetEnabled(false);
    Unsubscribe();
    _miniGameInProgress = false;
    if (MiniGameBar* bar = _miniGameBar.Get()) bar->Object().SetActive(false);
    game::Player* player = Player();
    AnimationBehaviour* animations = player ? player->Animations() : nullptr;
    if (animations) animations->ToggleHoldAnimation(false);
    if (MovementBehaviour* movement = player ? player->Movement() : nullptr) movement->Initialize();
    if (MiniGameController* dispatcher = player ? player->MiniGames.Get() : nullptr)
        dispatcher->SetCurrentMinigame(MiniGames::None);
    if (animations) animations->ResetTriggers();
    // The respawn wait begins when the run ends, so time spent shaking does not count towards the
    // next candy.
    _lastSpawn = engine::Time::UtcNow();
    engine::Ref<CandyTreeBehaviour> self(this);
    // A wobble still running when the player exits gets half a second more before the tree is set
    // upright. The Ref covers a tree destroyed in the meantime.
    CoroutineController::DoAfterGivenTime(0.5f, [self] {
        if (CandyTreeBehaviour* tree = self.Get()) tree->StopWobble();
    });
    if (TutorialController* tutorials = TutorialController::Instance()) tutorials->StopActiveTutorial();
    // Raised at the very end, so listeners find the camera, movement and run flag already
    // restored.
    EndMiniGame();
}

void CandyTreeBehaviour::Unsubscribe() {
    // The flags let both the end of a run and OnDestroy call this, in either order. The reset
    // subscription is left out because it must outlast a run.
    if (tapSubscribed_) InputController::Tapped().Unsubscribe(this, &CandyTreeBehaviour::ShakeAt);
    tapSubscribed_ = false;
    if (holdSubscribed_) AnimationEvents::TreeHold().Unsubscribe(this, &CandyTreeBehaviour::OnHold);
    holdSubscribed_ = false;
}

void CandyTreeBehaviour::StopWobble() {
    // Stopping the routine midway leaves the trunk tilted, hence the reset that follows.
    AnimRoutine.Stop();
    GetTransform().SetEulerAngles(kRestRotation);
}

engine::Routine CandyTreeBehaviour::BlendAnim() {
    engine::Transform& t = GetTransform();
    // Tilts by 0.3 degrees a step, about ten steps, until the angle reaches 3.
    while (t.EulerAngles().x < 3.0f) {
        t.Rotate(engine::Vector3::Right(), kWobbleStep);
        co_await engine::WaitForSeconds(kWobbleInterval);
    }
    // Tilts back through zero. Angles read from 0 to 360, so the first step below zero reads as
    // about 359.7, which passes 350 and ends the loop; the last line then removes the small
    // overshoot.
    while (t.EulerAngles().x < 350.0f) {
        t.Rotate(engine::Vector3::Right(), -kWobbleStep);
        co_await engine::WaitForSeconds(kWobbleInterval);
    }
    t.SetEulerAngles(kRestRotation);
}

}  // namespace game
