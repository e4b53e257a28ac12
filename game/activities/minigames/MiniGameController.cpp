/*
 * Turns the avatar's trigger contacts into activities, chosen by the collider's tag. Trees,
 * barbells, ropes, gym mats and climbing walls are only remembered and offered to the start panel
 * through a static event, while the walking pad, the boxing bag and the random coin start at the
 * touch and are run here. All share one current activity, and setting it to None is what announces
 * an end. Since a coin can take over from a running pad or bag, those two clear the current
 * activity only while it is still theirs.
 */
#include "game/activities/minigames/MiniGameController.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/device/ZanVibrationController.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/minigames/BarbellBehaviour.h"
#include "game/activities/minigames/CandyTreeBehaviour.h"
#include "game/activities/minigames/GymCenterBehaviour.h"
#include "game/activities/minigames/RopeJumpBehaviour.h"
#include "game/activities/minigames/WallClimbBehaviour.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/assets/HapticController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/PlayerScooterBehaviour.h"
#include "game/world/buildings/ResourceFullIndicatorBehaviour.h"
#include "game/world/feedback/RandomCoinBehaviour.h"
#include "game/world/feedback/RandomCoinController.h"

namespace game {

namespace {

using ZantraCoroutine::CoroutineController;

// Per walking-pad tick once the avatar has faced the belt for more than this.
constexpr float kFacingGrowthAfter = 3.0f;
// Scaled by the tick length, so the growth stays near ten per cent a second whatever the interval:
// a tick of 0.5 seconds would give a factor of 1.05.
constexpr float kRateGrowthPerTick = 1.0f + MiniGameController::BurnInterval / 10.0f;
// Running against the belt: within 60 degrees of its opposite direction.
constexpr float kFacingDot = -0.5f;
// The belt carries a standing avatar this far along it per physics step.
constexpr float kBeltStep = 0.1f;
// Drawn on every tick of the pad, where the punch chance below is drawn once per hit.
constexpr float kPadCoinChance = 0.2f;
constexpr float kPunchCoinChance = 10.0f;
// Seconds after a pickup has ended during which touching another coin does nothing.
constexpr float kCoinPickupRearm = 2.0f;

struct Statics {
    engine::Event<IMiniGame*> showMiniGameStartUI;
    engine::Event<> hideMiniGameStartUI;
    engine::Event<> resetMiniGameStartUI;
    engine::Event<MiniGames> miniGameEnded;
    engine::Event<> randomCoinCollectStarted;
    engine::Event<> randomCoinCollectEnded;
};

// Built on first use and shared by all controllers, so a screen can subscribe before any avatar
// exists.
Statics& S() {
    static engine::ProcessLocal<Statics> statics;
    return *statics;
}

// For spots whose trigger sits on a child while the behaviour is on the parent, as with the tree
// and the gym mat. A collider without a parent gives null.
template <class T>
T* OnParent(const engine::Collider& collider) {
    engine::SceneObject* parent = collider.Object().Parent();
    return parent ? parent->GetComponent<T>() : nullptr;
}

}  // namespace

engine::Event<IMiniGame*>& MiniGameController::ShowMiniGameStartUI() {
    return S().showMiniGameStartUI;
}
engine::Event<>& MiniGameController::HideMiniGameStartUI() {
    return S().hideMiniGameStartUI;
}
engine::Event<>& MiniGameController::ResetMiniGameStartUI() {
    return S().resetMiniGameStartUI;
}
engine::Event<MiniGames>& MiniGameController::MiniGameEnded() {
    return S().miniGameEnded;
}
engine::Event<>& MiniGameController::RandomCoinCollectStarted() {
    return S().randomCoinCollectStarted;
}
engine::Event<>& MiniGameController::RandomCoinCollectEnded() {
    return S().randomCoinCollectEnded;
}

// The end is raised before the value is overwritten, so listeners receive the activity that ended
// and still find it current. Going straight from one activity to another announces nothing.
void MiniGameController::SetCurrentMinigame(MiniGames value) {
    if (value == MiniGames::None) MiniGameEnded().Raise(_currentMinigame);
    _currentMinigame = value;
}

// The address keeps the keys of two live controllers apart. Start and stop must append the same
// tag, or the haptic would not be found again.
std::string MiniGameController::HapticRoutineKey() const {
    return "hapticRoutine" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
}

// May be called repeatedly: the player is looked up each time, the panel only until it has been
// found. The open panel is tried first, then the registered one, and if neither is there the field
// stays empty for a later contact to try again.
void MiniGameController::Initialize() {
    _player = Object().GetComponent<game::Player>();
    if (_inGamePanel) return;
    ZantraNavigation::PanelManager* panels = ZantraNavigation::Nav::Panel();
    if (!panels) return;
    InGamePanel* panel = dynamic_cast<InGamePanel*>(panels->ActivePanelView());
    if (!panel && panels->Definitions().ContainsKey(GameContentTypes::InGamePanel))
        panel = dynamic_cast<InGamePanel*>(panels->GetPanelView(GameContentTypes::InGamePanel));
    _inGamePanel = panel;
}

// Restores the punch handler that OnDisable removed in the middle of boxing. The flag keeps it to
// one subscription; a second would push and burn twice per hit.
void MiniGameController::OnEnable() {
    if (_isPlayerBoxing && !_hitSubscribed) {
        _hitSubscribed = true;
        AnimationEvents::Hit().Subscribe(this, &MiniGameController::Push);
    }
}

void MiniGameController::OnDisable() {
    if (!_hitSubscribed) return;
    _hitSubscribed = false;
    AnimationEvents::Hit().Unsubscribe(this, &MiniGameController::Push);
}

// The exit button's way into the running spot. The pad, the bag and the coin fall to the default:
// the first two end when the avatar leaves them, the coin through its popup.
void MiniGameController::StopCurrentMinigame() {
    switch (_currentMinigame) {
        case MiniGames::GymCenter:
            if (GymCenterBehaviour* spot = _gymCenter.Get()) spot->Stop();
            break;
        case MiniGames::Barbell:
            if (BarbellBehaviour* spot = _barbell.Get()) spot->Stop();
            break;
        case MiniGames::CandyTree:
            if (CandyTreeBehaviour* spot = _candyTree.Get()) spot->Stop();
            break;
        case MiniGames::RopeJump:
            if (RopeJumpBehaviour* spot = _ropeJump.Get()) spot->Stop();
            break;
        default:
            break;
    }
}

void MiniGameController::SetGridColors() {
    // An empty scheme list is scene data gone wrong; the land keeps its colours.
    if (_gridColors.empty()) {
        engine::Log::Error("MiniGameController has no land colour schemes");
        return;
    }
    const int index = PlayerData::Instance().GridColorIndex();
    const auto count = static_cast<int>(_gridColors.size());
    // The double remainder wraps the stored index in both directions: with 4 schemes, 5 gives 1
    // and -1 gives 3, where a single remainder would leave -1.
    const engine::Color color = _gridColors[static_cast<std::size_t>(((index % count) + count) % count)];
    for (const engine::MaterialRef& material : {_gridGrass, _gridRoad, _gridRoad1})
        if (material) material->SetColor(color);
}

void MiniGameController::ChangeGridColor() {
    PlayerData& data = PlayerData::Instance();
    // The stored index simply counts up; SetGridColors wraps it when it reads it.
    data.SetGridColorIndex(data.GridColorIndex() + 1);
    SetGridColors();
}

// Puts the starting colours back on the materials but leaves the stored index alone, so the next
// SetGridColors brings the chosen scheme back.
void MiniGameController::ResetGridColor() {
    if (_gridGrass) _gridGrass->SetColor(_initialGridGrassColor);
    if (_gridRoad) _gridRoad->SetColor(_initialGridRoadColor);
    if (_gridRoad1) _gridRoad1->SetColor(_initialRoad1Color);
}

// Shows the tree to the panel afresh while the avatar stands at it, since the offer depends on how
// full it is. The reset goes first so that the new offer is not laid over the old one.
void MiniGameController::OnTreeFillPercentStatusChanged() {
    CandyTreeBehaviour* tree = _candyTree.Get();
    if (!tree) return;
    ResetMiniGameStartUI().Raise();
    ShowMiniGameStartUI().Raise(tree);
}

bool MiniGameController::IsRidingScooter() const {
    const PlayerScooterBehaviour* scooter = _playerScooterBehaviour.Get();
    return scooter && scooter->IsPlayerRidingScooter();
}

// A tagged collider without its behaviour arrives here as null and opens nothing.
void MiniGameController::ShowStartPanel(IMiniGame* game) {
    if (game) ShowMiniGameStartUI().Raise(game);
}

// ---- contacts

void MiniGameController::OnTriggerEnter(engine::Collider& other) {
    // The player or the panel may not have existed earlier, so the lookup is repeated at the
    // contact. Without the panel the contact is dropped.
    if (!_player || !_inGamePanel) Initialize();
    if (!_inGamePanel) return;
    EnterSpot(other);
}

void MiniGameController::EnterSpot(engine::Collider& spot) {
    if (spot.CompareTag(_walkingPadTag)) {
        StartWalkingPad(spot);
    } else if (spot.CompareTag(_candyTreeTag)) {
        CandyTreeBehaviour* tree = OnParent<CandyTreeBehaviour>(spot);
        // Stored even when null, so that a later exit can't act on the tree visited before.
        _candyTree = tree;
        if (!tree) return;
        // Lasts while the avatar is at the tree; ExitSpot removes it. The full sign is hidden for
        // the same time, because the panel takes its place.
        tree->OnFillPercentStatusChanged().Subscribe(this,
                                                     &MiniGameController::OnTreeFillPercentStatusChanged);
        ShowStartPanel(tree);
        if (tree->ResouceFull) tree->ResouceFull->Object().SetActive(false);
    } else if (spot.CompareTag(_boxingTag)) {
        // A rider is turned away here, but OnTriggerStay keeps asking, so getting off beside the
        // bag starts the boxing without leaving first.
        if (!IsRidingScooter()) StartBoxing(spot);
    } else if (spot.CompareTag(_barbellTag)) {
        _barbell = spot.Object().GetComponent<BarbellBehaviour>();
        ShowStartPanel(_barbell.Get());
    } else if (spot.CompareTag(_ropeJumpTag)) {
        _ropeJump = spot.Object().GetComponent<RopeJumpBehaviour>();
        ShowStartPanel(_ropeJump.Get());
    } else if (spot.CompareTag(_gymCenterTag)) {
        _gymCenter = OnParent<GymCenterBehaviour>(spot);
        ShowStartPanel(_gymCenter.Get());
    } else if (spot.CompareTag(_wallClimbTag)) {
        _wallClimb = spot.Object().GetComponent<WallClimbBehaviour>();
        ShowStartPanel(_wallClimb.Get());
    } else if (spot.CompareTag(_coinTag)) {
        StartCoinPickup(spot);
    }
}

void MiniGameController::OnTriggerStay(engine::Collider& other) {
    if (other.CompareTag(_walkingPadTag)) {
        FollowWalkingPad(other);
    } else if (other.CompareTag(_boxingTag)) {
        if (_isPlayerBoxing)
            FaceBag(other);
        else if (_inGamePanel && !IsRidingScooter())
            StartBoxing(other);
    }
}

// Unlike an entry, an exit is handled even without a panel, so a running pad or bag still stops.
void MiniGameController::OnTriggerExit(engine::Collider& other) {
    Initialize();
    ExitSpot(other);
}

void MiniGameController::ExitSpot(engine::Collider& spot) {
    if (spot.CompareTag(_walkingPadTag)) {
        StopWalkingPad(spot);
    } else if (spot.CompareTag(_candyTreeTag)) {
        HideMiniGameStartUI().Raise();
        CandyTreeBehaviour* tree = _candyTree.Get();
        if (!tree) return;
        tree->OnFillPercentStatusChanged().Unsubscribe(this,
                                                       &MiniGameController::OnTreeFillPercentStatusChanged);
        // The sign returns only if the tree is still full; after a harvest it stays hidden.
        if (tree->ResouceFull && tree->CurrentCandyCount() >= tree->MAXCandyCount())
            tree->ResouceFull->Object().SetActive(true);
    } else if (spot.CompareTag(_boxingTag)) {
        StopBoxing();
    } else if (spot.CompareTag(_barbellTag) || spot.CompareTag(_ropeJumpTag) ||
               spot.CompareTag(_gymCenterTag) || spot.CompareTag(_wallClimbTag)) {
        HideMiniGameStartUI().Raise();
    }
}

// The pad and the bag run in place, so a coin can be touched while one runs and the avatar can leave it
// while the coin's popup is open (the belt carries a held avatar off). The pickup is then the current
// activity and its controller ends it; a stop in between must not announce the pickup's end.
void MiniGameController::EndOwnActivity(MiniGames kind) {
    if (_currentMinigame == kind) SetCurrentMinigame(MiniGames::None);
}

// ---- walking pad

void MiniGameController::StartWalkingPad(engine::Collider& pad) {
    // Nothing is set for a rider, not even the pad reference, which is how the exit knows to
    // ignore this pad.
    if (IsRidingScooter()) return;
    HapticController::StartContinuousHaptic(HapticRoutineKey() + std::string(_walkingPadTag));
    // Counts as running the right way until the first contact step measures it.
    isFacingForward = true;
    // A pad entered while another one still burns takes over from it.
    if (BurnCalorie) BurnCalorie.Stop();
    CalorieController* calories = CalorieController::Instance();
    // Taken once at entry and then grown inside the routine, so a new pad starts from the base
    // rate again. Without a calorie controller it is 0 and the pad burns nothing.
    const float rate = calories ? calories->CalculateBurnAmount(MiniGames::WalkingPad) : 0.0f;
    BurnCalorie = engine::Routines::Start(*this, BurnPerSec(rate));
    if (AnimationBehaviour* animations = _player ? _player->Animations() : nullptr)
        animations->ToggleSprintAnimation(true);
    _currentMinigame = MiniGames::WalkingPad;
    // With two pads overlapping, the later entry wins: leaving the first no longer matches and the
    // burn goes on.
    _walkingPad = &pad;
}

void MiniGameController::FollowWalkingPad(engine::Collider& pad) {
    game::Player* player = _player.Get();
    MovementBehaviour* movement = player ? player->Movement() : nullptr;
    const engine::Vector3 belt = pad.GetTransform().Right();
    if (movement && movement->IsPlayerRunning) {
        const engine::Vector3 facing = GetTransform().Forward().Normalized();
        // The dot product of two unit vectors is the cosine of the angle between them: straight
        // against the belt gives -1 and counts, sideways gives 0 and does not, and the limit of
        // -0.5 lies at 120 degrees from the belt.
        isFacingForward = engine::Vector3::Dot(facing, belt.Normalized()) < kFacingDot;
        return;
    }
    // An avatar that is not running is carried along by the belt, through the body so that physics
    // sees the move. The facing flag keeps its last value meanwhile.
    if (auto* body = Object().GetComponent<engine::Rigidbody>())
        body->MovePosition(body->Position() + belt * kBeltStep);
}

void MiniGameController::StopWalkingPad(engine::Collider& pad) {
    // Only the pad whose entry started the burn ends it: the exit of a pad entered on the scooter sets
    // nothing, so it cannot end another activity.
    if (_walkingPad.Get() != &pad) return;
    _walkingPad.Reset();
    HapticController::StopContinuousHaptic(HapticRoutineKey() + std::string(_walkingPadTag));
    if (BurnCalorie) BurnCalorie.Stop();
    if (AnimationBehaviour* animations = _player ? _player->Animations() : nullptr)
        animations->ToggleSprintAnimation(false);
    EndOwnActivity(MiniGames::WalkingPad);
}

// Waits a full interval before the first burn, so brushing the pad costs nothing. The rate is per
// second and each tick burns its share. Only ticks spent facing the right way add to the timer,
// and turning away pauses it without resetting it. With a tick of 0.5 seconds the timer passes 3
// on the seventh such tick, and since growth follows the burn, the eighth is the first to burn
// more. The loop has no end of its own; stopping BurnCalorie ends it.
engine::Routine MiniGameController::BurnPerSec(float rate) {
    float facingTimer = 0.0f;
    co_await engine::WaitForSeconds(BurnInterval);
    while (true) {
        if (isFacingForward) {
            facingTimer += BurnInterval;
            if (CalorieController* calories = CalorieController::Instance())
                calories->BurnCalorie(BurnInterval * rate);
            RandomCoinController::TryForCoinWithChance(kPadCoinChance, true);
            if (facingTimer > kFacingGrowthAfter) rate *= kRateGrowthPerTick;
        }
        co_await engine::WaitForSeconds(BurnInterval);
    }
}

// ---- boxing bag

void MiniGameController::SetIsPlayerBoxing(bool boxing) {
    // OnTriggerStay reads this flag to choose between starting and facing the bag, and OnEnable to
    // decide whether to listen for hits again.
    _isPlayerBoxing = boxing;
    if (AnimationBehaviour* animations = _player ? _player->Animations() : nullptr)
        animations->ToggleBoxAnimation(boxing);
}

void MiniGameController::StartBoxing(engine::Collider& bag) {
    SetIsPlayerBoxing(true);
    // While the component is disabled only the boxing flag is set, and OnEnable subscribes later.
    if (!_hitSubscribed && Enabled()) {
        _hitSubscribed = true;
        AnimationEvents::Hit().Subscribe(this, &MiniGameController::Push);
    }
    // The trigger is not the part that swings: the bag's body is looked for on the capsule among
    // the children of the trigger's parent. If none is found, punches still burn but push nothing.
    engine::CapsuleCollider* capsule = nullptr;
    if (engine::SceneObject* parent = bag.Object().Parent())
        capsule = parent->GetComponentInChildren<engine::CapsuleCollider>();
    _bagBody = capsule ? capsule->Object().GetComponent<engine::Rigidbody>() : nullptr;
    _currentMinigame = MiniGames::Boxing;
}

// Turns only the model, the first child, so the avatar's own transform and its movement are
// untouched. The target is brought to the model's height to keep it upright: a bag at height 2 and
// a model at 0 give a level look at height 0.
void MiniGameController::FaceBag(engine::Collider& bag) {
    engine::Transform* model = GetTransform().ChildCount() > 0 ? GetTransform().GetChild(0) : nullptr;
    if (!model) return;
    engine::Vector3 target = bag.GetTransform().Position();
    target.y = model->Position().y;
    model->LookAt(target);
}

void MiniGameController::StopBoxing() {
    SetIsPlayerBoxing(false);
    // Undoes the turn made by FaceBag, so the model again points where the avatar does.
    if (GetTransform().ChildCount() > 0)
        GetTransform().GetChild(0)->SetLocalRotation(engine::Quaternion::Identity());
    EndOwnActivity(MiniGames::Boxing);
    if (_hitSubscribed) {
        _hitSubscribed = false;
        AnimationEvents::Hit().Unsubscribe(this, &MiniGameController::Push);
    }
}

// Runs once per hit of the animation, not per contact. The direction is normalized, so the
// distance to the bag does not change the force.
void MiniGameController::Push() {
    ZantraVibration::ZanVibrationController::Vibrate(ZantraVibration::Models::VibrationIntensity::Hard);
    if (engine::Rigidbody* bag = _bagBody.Get()) {
        const engine::Vector3 away = (bag->Position() - GetTransform().Position()).Normalized();
        bag->AddForce(away * _pushForce, engine::ForceMode::Force);
    }
    if (CalorieController* calories = CalorieController::Instance())
        calories->BurnCalorie(calories->CalculateBurnAmount(MiniGames::Boxing));
    RandomCoinController::TryForCoinWithChance(kPunchCoinChance, true);
}

// ---- random coin

void MiniGameController::StartCoinPickup(engine::Collider& coinCollider) {
    RandomCoinBehaviour* coin = coinCollider.Object().GetComponent<RandomCoinBehaviour>();
    // A coin already shrinking away would never open its popup, leaving the avatar held.
    if (!coin || !coin->CanCollect()) return;
    IMiniGame* attached = ActiveMinigame();
    // Refused while the attached activity is running, and while another pickup is open or has only
    // just ended. The flag is set before the popup opens, so a second coin touched in the same
    // moment can't open another.
    if ((attached && attached->IsMiniGameActive()) || _coinTriggerEnabled) return;
    _coinTriggerEnabled = true;
    HideMiniGameStartUI().Raise();
    // The avatar is held until the popup reports back through OnMultiplyCompleted, which must
    // therefore run for every collected coin.
    if (MovementBehaviour* movement = _player ? _player->Movement() : nullptr) movement->Deinitialize();
    // Replaces a pad or bag that is still running without announcing its end; EndOwnActivity then
    // leaves the pickup alone when the avatar drifts off.
    _currentMinigame = MiniGames::RandomCoin;
    RandomCoinCollectStarted().Raise();
    engine::Ref<MiniGameController> self(this);
    coin->Collect([self](bool success) {
        if (MiniGameController* dispatcher = self.Get()) dispatcher->OnMultiplyCompleted(success);
    });
}

// The result makes no difference here: movement returns either way.
void MiniGameController::OnMultiplyCompleted(bool /*success*/) {
    RandomCoinCollectEnded().Raise();
    if (MovementBehaviour* movement = _player ? _player->Movement() : nullptr) movement->Initialize();
    engine::Ref<MiniGameController> self(this);
    // The flag is released late, so coins lying close together don't open one popup after another.
    // The weak reference covers a controller destroyed during the wait.
    CoroutineController::DoAfterGivenTime(kCoinPickupRearm, [self] {
        if (MiniGameController* dispatcher = self.Get()) dispatcher->_coinTriggerEnabled = false;
    });
}

}  // namespace game
