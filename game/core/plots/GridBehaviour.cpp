/*
 * Takes one plot of land from closed to open, paid for either with energy or with watched rewarded
 * adverts. A closed plot shows its sign, price and triggers according to its neighbours, a
 * required plot and the number of plots already open. DecreaseMoney drains energy into
 * RequiredMoney over time, and WatchRewardedVideo lowers RequiredRewardedAmount by one for each
 * watched advert. When the amount due reaches zero, both paths ask the GridController to open the
 * plot by its id, while OpenGrid does the visible opening and records the id in the player data.
 * Events, tweens and delayed calls can outlive a plot, so handlers are removed on destruction and
 * callbacks hold checked references.
 */
#include "game/core/plots/GridBehaviour.h"

#include <algorithm>
#include <cmath>

#include "backend/client/ZanGmControllerBase.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/device/ZanVibrationController.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/OverlayManager.h"
#include "foundation/numbers/KiloFormatter.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/assets/HapticController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/economy/EconomyMath.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridController.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"

namespace game {

namespace {

using Game::Scripts::Helpers::Extensions::KiloFormatter;
using ZantraCoroutine::CoroutineController;

// Events that belong to no single plot: a listener subscribes once and hears from whichever plot
// raises them.
struct PlotStatics {
    engine::Event<bool, bool> gridOpened;
    engine::Event<engine::Vector3> gridOpenedAnimation;
};

// Built on the first call, so subscribers do not depend on the initialisation order of globals.
PlotStatics& Statics() {
    static engine::ProcessLocal<PlotStatics> statics;
    return *statics;
}

std::int32_t TruncateToInt(float value) {
    return economy::TruncToInt(static_cast<double>(value));
}

CalorieController* Calories() {
    return CalorieController::Instance();
}

// Searches the scene only while the cached reference is empty, so a destroyed avatar is looked up
// again on the next call. The result can be null, and callers check it.
Player* Avatar() {
    static engine::Ref<Player> cached;
    if (!cached) cached = engine::SceneObject::FindObjectOfType<Player>(true);
    return cached.Get();
}

MovementBehaviour* AvatarMovement() {
    Player* player = Avatar();
    return player ? player->Movement() : nullptr;
}

// The land icon flies off in a random direction, a little upward.
void TossLandIcon(engine::SceneObject& icon) {
    engine::Rigidbody* body = icon.GetComponent<engine::Rigidbody>();
    if (!body) return;
    // A random point inside the sphere varies in length. Normalising it gives the sideways push
    // the same strength of 3 each time, before the upward 2 is added.
    const engine::Vector3 direction = engine::Random::InsideUnitSphere().Normalized();
    body->AddForce(direction * 3.0f + engine::Vector3::Up() * 2.0f, engine::ForceMode::Impulse);
}

}  // namespace

engine::Event<bool, bool>& GridBehaviour::GridOpened() {
    return Statics().gridOpened;
}
engine::Event<engine::Vector3>& GridBehaviour::GridOpenedAnimation() {
    return Statics().gridOpenedAnimation;
}

// One cached controller serves all plots, and the search is repeated once the reference goes
// empty. Callers must handle null, as during scene teardown.
GridController* GridBehaviour::Controller() {
    static engine::Ref<GridController> cached;
    if (!cached) cached = engine::SceneObject::FindObjectOfType<GridController>(true);
    return cached.Get();
}

// Neighbour ids are computed by arithmetic and may belong to no plot, so callers test the result
// before using it.
GridBehaviour* GridBehaviour::FindGrid(int id) const {
    GridController* controller = Controller();
    return controller ? controller->Grids.Find(id) : nullptr;
}

// Lets a plot leave optional parts unassigned: an empty reference is skipped.
void GridBehaviour::SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}

// Parses the id from the object's name once and keeps it: "Plot_12" gives 12, and so does
// "Plot_12_b". A name without a number after the first underscore is logged and gives 0. That
// result is cached too, so the error appears once, and renaming the object later has no effect.
int GridBehaviour::Id() {
    if (!_cachedId) {
        const std::string& name = Object().Name();
        std::vector<std::string_view> parts = SplitText(name, '_');
        auto id = parts.size() >= 2 ? ParseInt32(parts[1]) : std::nullopt;
        if (!id) engine::Log::Error("Plot object \"" + name + "\" carries no id after \"_\"");
        _id = id.value_or(0);
        _cachedId = true;
    }
    return _id;
}

engine::Vector3 GridBehaviour::WorldPosition() {
    return GridController::CalculateWorldPosition(Id());
}

void GridBehaviour::SetIsOpen(bool value) {
    // Raised only on the change from closed to open, and before the flag is set, so a handler that
    // asks IsOpen still sees a closed plot.
    if (value && !_isOpen) gridPrepared_.Raise();
    _isOpen = value;
}

const std::vector<int>& GridBehaviour::NeighborGridIds() {
    if (_neighborGridIds.empty()) {
        const int id = Id();
        // Plots sit in rows numbered one apart, with GridIdDifference between rows. Plot 12
        // therefore has 13 and 11 beside it, and one plot in each adjoining row. SetCanvasLocation
        // depends on this order.
        _neighborGridIds = {id + 1, id - 1, id + GameConfig::GridIdDifference,
                            id - GameConfig::GridIdDifference};
    }
    return _neighborGridIds;
}

std::string GridBehaviour::HapticRoutineKey() const {
    // The address differs between live plots, so stopping one plot's haptic leaves the others
    // running. Start and stop must both use this key.
    return "hapticRoutine" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
}

void GridBehaviour::Start() {
    PlayerData::Instance().LandOpened().Subscribe(engine::Delegate<>(this, &GridBehaviour::OnLandOpened));
    GridController::GridOpened().Subscribe(
        engine::Delegate<GridBehaviour*>(this, &GridBehaviour::OnGridOpened));
    _subscribed = true;
}

void GridBehaviour::Unsubscribe() {
    // OnDisable and OnDestroy both come here; the flag makes the second call do nothing.
    if (!_subscribed) return;
    _subscribed = false;
    PlayerData::Instance().LandOpened().Unsubscribe(engine::Delegate<>(this, &GridBehaviour::OnLandOpened));
    GridController::GridOpened().Unsubscribe(
        engine::Delegate<GridBehaviour*>(this, &GridBehaviour::OnGridOpened));
}

void GridBehaviour::OnDisable() {
    Unsubscribe();
}

void GridBehaviour::OnDestroy() {
    Unsubscribe();
    // OnDisable leaves the advert handlers in place. They have to go here, since they point at
    // this object and the advert events outlive it.
    EndAttemptSubscriptions();
    if (_hasMoneyTweener) _moneyTweener.Kill();
    HapticController::StopContinuousHaptic(HapticRoutineKey());
}

// ---- looks

void GridBehaviour::OpenGridCanvas() {
    SetActive(Canvas, true);
}

void GridBehaviour::CloseTriggersAndCanvas() {
    SetActive(Triggers, false);
    SetActive(Canvas, false);
}

void GridBehaviour::CloseAllElements() {
    SetActive(Triggers, false);
    SetActive(Canvas, false);
    SetActive(GridGround, false);
}

// Also switches the triggers off, so a plot without a visible container cannot be paid for through
// them.
void GridBehaviour::CloseAllContainers() {
    SetActive(_parts.EnergyContainer, false);
    SetActive(_parts.RequiredLandContainer, false);
    SetActive(Triggers, false);
}

void GridBehaviour::OpenAllColliders() {
    for (auto type : {ColliderTypes::West, ColliderTypes::East, ColliderTypes::North, ColliderTypes::South})
        ToggleGridCollider(type, true);
}

void GridBehaviour::ToggleGridCollider(ColliderTypes type, bool on) {
    switch (type) {
        case ColliderTypes::West:
            SetActive(_parts.WestCollider, on);
            break;
        case ColliderTypes::East:
            SetActive(_parts.EastCollider, on);
            break;
        case ColliderTypes::North:
            SetActive(_parts.NorthCollider, on);
            break;
        case ColliderTypes::South:
            SetActive(_parts.SouthCollider, on);
            break;
    }
}

bool GridBehaviour::IsRequiredGridOpened() {
    GridBehaviour* required = FindGrid(_requiredGridId);
    return required && required->IsOpen();
}

bool GridBehaviour::IsAtLeastOneNeighborOpen() {
    // The required plot is a gate on top of the neighbour rule: while it is closed, an open
    // neighbour is not enough. An id of 0 means that no plot is required.
    if (_requiredGridId != 0 && !IsRequiredGridOpened()) return false;
    for (int n : NeighborGridIds())
        if (GridBehaviour* grid = FindGrid(n); grid && grid->IsOpen()) return true;
    return false;
}

void GridBehaviour::WritePrice(float money) {
    // Rounded to a whole number before formatting, so fractions left by a running drain do not
    // show: 40.6 is written as 41.
    if (_parts.PriceText)
        _parts.PriceText->SetText(KiloFormatter::KiloFormat(engine::Mathf::RoundToInt(money)));
}

void GridBehaviour::WriteRewardedCount() {
    const int needed = GetInitialRewardedAmount();
    // RequiredRewardedAmount counts down, while the sign counts up. With 3 needed and 2 still to
    // watch, it shows "1/3".
    const int watched = needed - TruncateToInt(RequiredRewardedAmount);
    if (_parts.PriceText) _parts.PriceText->SetText(std::to_string(watched) + "/" + std::to_string(needed));
}

void GridBehaviour::SetMoney() {
    if (IsRewardedGrid)
        WriteRewardedCount();
    else
        WritePrice(RequiredMoney);
}

// Chooses between the price and the "more plots needed" sign. Triggers follow the same choice, so
// payment is possible only after enough plots are open. Without a controller the count is taken as
// 0.
void GridBehaviour::SetContainers() {
    if (_isOpen) {
        CloseAllContainers();
        return;
    }
    GridController* controller = Controller();
    const int opened = controller ? controller->GetOpenedGridCount() : 0;
    if (opened < PreRequiredGridAmount) {
        if (_parts.RequiredGridText) {
            // Longer numbers get a smaller font to fit the sign. With 3 plots open and 12 needed,
            // the text is "3/12" at size 32; below 10 the font size stays as it was.
            if (PreRequiredGridAmount >= 100)
                _parts.RequiredGridText->SetFontSize(24.0f);
            else if (PreRequiredGridAmount >= 10)
                _parts.RequiredGridText->SetFontSize(32.0f);
            _parts.RequiredGridText->SetText(std::to_string(opened) + "/" +
                                             std::to_string(PreRequiredGridAmount));
        }
        SetActive(_parts.EnergyContainer, false);
        SetActive(_parts.RequiredLandContainer, true);
        SetActive(Triggers, false);
    } else {
        SetActive(_parts.EnergyContainer, true);
        SetActive(_parts.RequiredLandContainer, false);
        SetActive(Triggers, true);
    }
}

// Moves the sign toward an open neighbour, where the player can approach from. Offsets are local
// to the plot, and the height is kept.
void GridBehaviour::SetCanvasLocation() {
    if (!Canvas) return;
    engine::Transform& sign = Canvas->GetTransform();
    const int id = Id();
    for (int n : NeighborGridIds()) {
        GridBehaviour* grid = FindGrid(n);
        engine::Vector3 p = sign.LocalPosition();
        // Stops a sign already placed at a positive offset from moving again. The neighbour at id
        // + 1 comes first, so if it is open, a centred sign goes to x = 2 and the remaining
        // neighbours leave it there.
        if (grid && grid->IsOpen() && p.x <= 0.1f && p.z <= 0.1f) {
            if (n == id + 1)
                p.x = 2.0f;
            else if (n == id - 1)
                p.x = -2.0f;
            else if (n == id + GameConfig::GridIdDifference)
                p.z = 2.0f;
            else if (n == id - GameConfig::GridIdDifference)
                p.z = -2.0f;
            sign.SetLocalPosition(p);
        }
        // A rewarded plot's sign stays in the middle, whichever neighbours are open.
        if (IsRewardedGrid) {
            p = sign.LocalPosition();
            p.x = 0.0f;
            p.z = 0.0f;
            sign.SetLocalPosition(p);
        }
    }
}

void GridBehaviour::InitializeClosedGrid() {
    GridController* controller = Controller();
    bool queued = false;
    if (controller) {
        const auto& queue = controller->LinkedGridQueue();
        queued = std::find(queue.begin(), queue.end(), Id()) != queue.end();
    }
    // A plot in the controller's linked queue stays hidden even when a neighbour is open, just
    // like a plot that cannot be reached yet.
    if (queued || !IsAtLeastOneNeighborOpen()) {
        SetActive(GridGround, false);
        SetActive(Canvas, false);
        CloseAllContainers();
        return;
    }
    SetActive(GridGround, false);
    // Containers are set while the canvas is still off, so the sign does not appear with its old
    // content.
    SetContainers();
    SetActive(Canvas, true);
    SetCanvasLocation();
    // The same rounding as every other price text, so the sign does not change by one on a neighbour's
    // opening.
    WritePrice(RequiredMoney);
}

void GridBehaviour::InitializeClosedRewardedGrid() {
    if (_isOpen) return;
    // Rewarded plots skip the neighbour rule. They depend only on their required plot, if there is
    // one, and on the configuration switch.
    if ((_requiredGridId == 0 || IsRequiredGridOpened()) &&
        GameConfig::Instance().RewardedLandsEnabled.Value()) {
        SetActive(GridGround, false);
        SetContainers();
        SetActive(Canvas, true);
        SetCanvasLocation();
        WriteRewardedCount();
    } else {
        SetActive(GridGround, false);
        SetActive(Canvas, false);
        CloseAllContainers();
    }
}

// Finds this plot's entry in text such as "4:3/9:5": plot 9 gets 5. Ids are compared as text, and
// the first match decides. A plot with no entry, or with a count that is missing or not a number,
// gets -1.
int GridBehaviour::GetInitialRewardedAmount() {
    const std::string text = PlayerData::Instance().GridsRewardedOpenInitials();
    const std::string id = std::to_string(Id());
    for (std::string_view entry : SplitText(text, '/')) {
        std::vector<std::string_view> parts = SplitText(entry, ':');
        if (parts[0] != id) continue;
        auto count = parts.size() >= 2 ? ParseInt32(parts[1]) : std::nullopt;
        return count.value_or(-1);
    }
    return -1;
}

void GridBehaviour::OnLandOpened() {
    SetContainers();
    // Must follow SetContainers, which may have just switched the triggers on by plot count alone.
    // A closed required plot takes precedence and switches them off again.
    if (_requiredGridId != 0 && !IsRequiredGridOpened()) SetActive(Triggers, false);
}

void GridBehaviour::OnGridOpened(GridBehaviour* grid) {
    // Only the opening of the required plot matters here. The layout is then rebuilt in full,
    // because the gate that kept this plot hidden has gone.
    if (!IsRewardedGrid && grid && _requiredGridId != 0 && grid->Id() == _requiredGridId)
        InitializeClosedGrid();
}

// ---- opening

void GridBehaviour::OpenGrid() {
    // Shrunk to nothing before it is activated, so the ground does not flash at full size before
    // the 0.3 second growth starts.
    if (GridGround) GridGround->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    SetActive(Canvas, false);
    SetActive(Triggers, false);
    SetActive(GridGround, true);
    SetIsOpen(true);

    if (GridGround) {
        // The tween may finish after the plot or its ground is destroyed. The callbacks hold
        // checked references rather than a bare this.
        engine::Ref<engine::SceneObject> ground = GridGround;
        engine::Ref<GridBehaviour> self(this);
        engine::Tweens::To(
            [ground] { return ground ? ground->GetTransform().LocalScale() : engine::Vector3{}; },
            [ground](engine::Vector3 s) {
                if (ground) ground->GetTransform().SetLocalScale(s);
            },
            engine::Vector3{1.0f, 1.0f, 1.0f}, 0.3f)
            .SetTarget(*GridGround)
            .OnComplete([self] {
                // Raised only for plots that include a worker, and only once the ground has
                // reached full size. The second argument tells which worker it is.
                if (self && self->_isIncludeWorker) GridOpened().Raise(true, self->_isWorkerOne);
            });
    }

    PlayerData& data = PlayerData::Instance();
    // Appends to the stored list without searching it for the id, so the method is meant to run
    // once for a plot.
    data.SetOpenedGrids(data.OpenedGrids() + "," + std::to_string(Id()));

    if (_parts.LandIcon) {
        const engine::Vector3 at =
            GridController::CalculateWorldPosition(Id()) + engine::Vector3{0.0f, 5.0f, 0.0f};
        engine::SceneObject& icon =
            _parts.LandIcon.Instantiate(at, engine::Quaternion::Euler(0.0f, -45.0f, 0.0f));
        TossLandIcon(icon);
        engine::Ref<engine::SceneObject> iconRef(icon);
        // After 3 seconds the icon has been thrown somewhere unpredictable. Its position is read
        // at that moment and announced before the icon is destroyed.
        CoroutineController::DoAfterGivenTime(3.0f, [iconRef] {
            if (!iconRef) return;
            GridOpenedAnimation().Raise(iconRef->GetTransform().Position());
            engine::SceneObject::Destroy(*iconRef);
        });
    }
}

// ---- paying in energy

void GridBehaviour::DecreaseMoney() {
    CalorieController* calories = Calories();
    if (!calories) return;
    if (calories->IsEnergyEmpty() || (_hasMoneyTweener && _moneyTweener.IsActive()) || _isDecreasingActivated)
        return;
    const float energy = calories->Energy();
    // Amounts this small are settled at once, without a drain. A price of 1 with 5 energy opens
    // the plot; a price of 40 with 0.5 energy changes nothing.
    if (RequiredMoney <= 1.0f || energy < 1.0f) {
        if (energy >= RequiredMoney) {
            calories->UseEnergy(RequiredMoney);
            RequiredMoney = 0.0f;
            if (GridController* controller = Controller()) controller->OpenGrid(Id());
            ZantraVibration::ZanVibrationController::Vibrate(
                ZantraVibration::Models::VibrationIntensity::Normal);
        }
        return;
    }
    if (_isOpen) return;
    HapticController::StartContinuousHaptic(HapticRoutineKey());
    const float price = RequiredMoney;
    // The drain takes 3 seconds per 500 of price, held between 1 and 3 seconds. A price of 300
    // takes 1.8 seconds, 100 takes 1 second and 2000 takes 3.
    const float duration = std::clamp(price / 500.0f * 3.0f, 1.0f, 3.0f);
    _isDecreasingActivated = true;
    _moneyCounter = 0.0f;
    engine::Ref<GridBehaviour> self(this);
    // The tween serves as a clock: its counter is not what is charged. Each fixed update calls
    // DrainStep, which moves the actual amounts. Price and duration are captured at the start, so
    // the rate stays constant while RequiredMoney falls.
    _moneyTweener = engine::Tweens::To([self] { return self ? self->_moneyCounter : 0.0f; },
                                       [self](float v) {
                                           if (self) self->_moneyCounter = v;
                                       },
                                       price, duration)
                        .SetEase(engine::Ease::Linear)
                        .SetUpdate(engine::UpdateType::Fixed)
                        .SetTarget(*this)
                        .OnUpdate([self, price, duration] {
                            if (self) self->DrainStep(price, duration);
                        });
    _hasMoneyTweener = true;
}

// Moves one fixed step's worth of energy into the price, and ends the drain when either side runs
// out.
void GridBehaviour::DrainStep(float price, float duration) {
    if (!_hasMoneyTweener) return;
    CalorieController* calories = Calories();
    if (!calories) return;
    // The step is rounded to hundredths. For a price of 300 over 1.8 seconds at a fixed step of
    // 0.02, it is 3.333, rounded to 3.33. Ninety such steps leave 0.3 unpaid, which the threshold
    // of 1 below picks up.
    const double raw = static_cast<double>(price) / duration * engine::Time::FixedDeltaTime() * 100.0;
    const float step = static_cast<float>(std::nearbyint(raw) / 100.0);
    // The last step may be larger than the energy left; the price falls only by what was really
    // available.
    const float taken = std::min(step, calories->Energy());
    RequiredMoney = economy::DecimalSubtract(RequiredMoney, taken);
    WritePrice(RequiredMoney);
    calories->UseEnergy(step);
    const float energy = calories->Energy();
    if (energy <= 0.0f || RequiredMoney <= 1.0f) {
        _moneyTweener.Kill();
        _hasMoneyTweener = false;
        // Opens the plot if the remaining energy covers the rest, or if both are below 1, so a
        // price of 0.7 with 0.4 energy still opens it. With 40 left to pay and no energy, the
        // drain just ends and the price stays reduced.
        if (energy >= RequiredMoney || (RequiredMoney < 1.0f && energy < 1.0f)) PayRemainingCost();
        HapticController::StopContinuousHaptic(HapticRoutineKey());
    }
}

// Ends a payment, whether or not the drain is still running, and brings both amounts back to whole
// numbers.
void GridBehaviour::StopDecreasingMoney() {
    HapticController::StopContinuousHaptic(HapticRoutineKey());
    if (_hasMoneyTweener) _moneyTweener.Kill();
    _hasMoneyTweener = false;
    RoundCalculationsOnExit();
    engine::Ref<GridBehaviour> self(this);
    // The flag is cleared only after the fixed update, so DecreaseMoney cannot start a new drain
    // within the same physics step.
    CoroutineController::DoAfterFixedUpdate([self] {
        if (self) self->_isDecreasingActivated = false;
    });
}

// A drain interrupted midway leaves fractions in both price and energy. This removes them, so that
// the next payment starts from whole numbers.
void GridBehaviour::RoundCalculationsOnExit() {
    if (_hasMoneyTweener) _moneyTweener.Kill();
    _hasMoneyTweener = false;
    CalorieController* calories = Calories();
    if (!calories) return;
    const float energy = calories->Energy();
    if (RequiredMoney <= 1.0f) {
        // A remainder of at most 1 is paid off if the energy covers it. Otherwise it goes back up:
        // 0.6 with 0.2 energy becomes 1.
        if (RequiredMoney <= energy)
            PayRemainingCost();
        else
            RequiredMoney = std::ceil(RequiredMoney);
    } else {
        const float p = RequiredMoney - std::trunc(RequiredMoney);
        const float e = energy - std::trunc(energy);
        // Equal fractions are both rounded up, which keeps the difference between price and
        // energy: 40.3 and 10.3 become 41 and 11. Whole numbers pass through unchanged.
        if (engine::Mathf::Approximately(p, e)) {
            RequiredMoney = std::ceil(RequiredMoney);
            calories->SetEnergy(std::ceil(energy));
        } else if (p > e) {
            // The larger fraction on the price side rounds the price down and the energy up: 40.7
            // and 10.3 become 40 and 11. The branch below does the reverse, turning 40.3 and 10.7
            // into 41 and 10.
            RequiredMoney = std::floor(RequiredMoney);
            calories->SetEnergy(std::ceil(energy));
        } else {
            RequiredMoney = std::ceil(RequiredMoney);
            calories->SetEnergy(std::floor(energy));
        }
    }
    WritePrice(RequiredMoney);
}

void GridBehaviour::PayRemainingCost() {
    // The energy is charged before the price is cleared; in the other order the charge would be 0.
    if (CalorieController* calories = Calories()) calories->UseEnergy(RequiredMoney);
    RequiredMoney = 0.0f;
    if (GridController* controller = Controller()) controller->OpenGrid(Id());
    HapticController::StopContinuousHaptic(HapticRoutineKey());
}

// ---- rewarded plots

void GridBehaviour::WatchRewardedVideo() {
    if (!ZantraUtils::InternetConnectionController::HasConnection()) {
        if (auto* overlay = ZantraNavigation::Nav::Overlay()) overlay->Open(std::string("NoInternetOverlay"));
        return;
    }
    // One attempt at a time: the handlers of an attempt still running are not added a second time, so one
    // watched advert counts once.
    if (_attemptRunning) return;
    _attemptRunning = true;
    adResulted_.Subscribe(engine::Delegate<bool>(this, &GridBehaviour::OnAdResulted));
    ZantraAds::ZanAdController::RewardedVideoFinished().Subscribe(
        engine::Delegate<const std::string&, ZantraAds::AdUserResult, const Parameters&>(
            this, &GridBehaviour::OnRewardedVideoFinished));
    StartRewarded();
}

void GridBehaviour::StartRewarded() {
    // Handlers are attached before the advert is requested, so a result raised during the request
    // itself is not missed.
    ZantraAds::ZanAdController::AdFinished().Subscribe(
        engine::Delegate<AdFormat, ZantraAds::AdUserResult>(this, &GridBehaviour::OnAdFinished));
    ZantraAds::ZanAdController::AdRequestResult().Subscribe(
        engine::Delegate<AdFormat, ZantraAds::AdNetworkResult>(this, &GridBehaviour::OnAdRequestResult));
    auto* ads = ZantraAds::ZanAdController::Instance();
    // Numbers the attempts, so that a timeout left over from an earlier one can recognise that it
    // no longer applies.
    const std::uint64_t attempt = ++_attempt;
    if (ads && ads->IsRewardedVideoReady()) {
        ZantraAds::ZanAdController::AdStarted().Subscribe(
            engine::Delegate<AdFormat>(this, &GridBehaviour::OnAdStarted));
        ZantraGM::ZanGmControllerBase::PauseStateChanged().Subscribe(
            engine::Delegate<bool>(this, &GridBehaviour::OnApplicationPaused));
        engine::Ref<GridBehaviour> self(this);
        // If neither a start event nor an application pause arrives in time, the attempt is closed
        // as aborted. Otherwise it would keep blocking new attempts.
        CoroutineController::DoAfterGivenTime(_rewardedStartTimeout, [self, attempt] {
            // Only the attempt that set this check, and only while it is still waiting for its advert.
            if (!self || self->_attempt != attempt || !self->_attemptRunning || self->_rewardedAdStarted)
                return;
            ZantraAds::ZanAdController::AdStarted().Unsubscribe(
                engine::Delegate<AdFormat>(self.Get(), &GridBehaviour::OnAdStarted));
            ZantraGM::ZanGmControllerBase::PauseStateChanged().Unsubscribe(
                engine::Delegate<bool>(self.Get(), &GridBehaviour::OnApplicationPaused));
            self->OnAdFinished(AdFormat::RewardedVideo, ZantraAds::AdUserResult::Aborted);
        });
    }
    if (ads)
        ads->StartRewarded(_reason);
    else
        OnAdRequestResult(AdFormat::RewardedVideo, ZantraAds::AdNetworkResult::Fail);
}

// Halts the avatar while the advert plays; OnAdResulted lets it move again. The start and pause
// handlers are removed together, because either event proves that the advert has begun.
void GridBehaviour::OnAdStarted(AdFormat format) {
    if (format != AdFormat::RewardedVideo) return;
    ZantraAds::ZanAdController::AdStarted().Unsubscribe(
        engine::Delegate<AdFormat>(this, &GridBehaviour::OnAdStarted));
    ZantraGM::ZanGmControllerBase::PauseStateChanged().Unsubscribe(
        engine::Delegate<bool>(this, &GridBehaviour::OnApplicationPaused));
    _rewardedAdStarted = true;
    if (MovementBehaviour* movement = AvatarMovement()) movement->Deinitialize();
    if (AnimationBehaviour* animations = Avatar() ? Avatar()->Animations() : nullptr) {
        // Every pending trigger is cleared first, so the reset itself stays set and takes the avatar home.
        animations->ResetTriggers();
        animations->ResetAnimator();
    }
}

void GridBehaviour::OnApplicationPaused(bool paused) {
    engine::Log::Info("**** Application Paused : " + std::string(paused ? "True" : "False"));
    if (!paused) return;
    // A pause while waiting is taken as the advert covering the game, which keeps the timeout from
    // aborting the attempt.
    _rewardedAdStarted = true;
    ZantraGM::ZanGmControllerBase::PauseStateChanged().Unsubscribe(
        engine::Delegate<bool>(this, &GridBehaviour::OnApplicationPaused));
    ZantraAds::ZanAdController::AdStarted().Unsubscribe(
        engine::Delegate<AdFormat>(this, &GridBehaviour::OnAdStarted));
}

void GridBehaviour::OnAdRequestResult(AdFormat format, ZantraAds::AdNetworkResult result) {
    if (format != AdFormat::RewardedVideo) return;
    ZantraAds::ZanAdController::AdRequestResult().Unsubscribe(
        engine::Delegate<AdFormat, ZantraAds::AdNetworkResult>(this, &GridBehaviour::OnAdRequestResult));
    // A filled request only means that an advert is coming, so the finish handler stays attached.
    // Any other result ends the attempt here.
    if (result == ZantraAds::AdNetworkResult::Fill) return;
    ZantraAds::ZanAdController::AdFinished().Unsubscribe(
        engine::Delegate<AdFormat, ZantraAds::AdUserResult>(this, &GridBehaviour::OnAdFinished));
    EndAttempt();
    adResulted_.Raise(false);
}

void GridBehaviour::OnAdFinished(AdFormat format, ZantraAds::AdUserResult result) {
    if (format != AdFormat::RewardedVideo) return;
    ZantraAds::ZanAdController::AdFinished().Unsubscribe(
        engine::Delegate<AdFormat, ZantraAds::AdUserResult>(this, &GridBehaviour::OnAdFinished));
    ZantraAds::ZanAdController::AdRequestResult().Unsubscribe(
        engine::Delegate<AdFormat, ZantraAds::AdNetworkResult>(this, &GridBehaviour::OnAdRequestResult));
    // A watched advert's own finish notification follows and ends the attempt; any other result ends it
    // here, so a later finish of another advert is not counted toward this plot.
    if (result != ZantraAds::AdUserResult::Watched) EndAttempt();
    adResulted_.Raise(result == ZantraAds::AdUserResult::Watched);
    _rewardedAdStarted = false;
}

void GridBehaviour::OnAdResulted(bool watched) {
    (void)watched;
    // Added once for each attempt, so it removes itself after one call. Movement is restored
    // whether or not the advert was watched.
    adResulted_.Unsubscribe(engine::Delegate<bool>(this, &GridBehaviour::OnAdResulted));
    if (MovementBehaviour* movement = AvatarMovement()) movement->Initialize();
}

// Clearing the flag is what allows WatchRewardedVideo to start another attempt.
void GridBehaviour::EndAttempt() {
    ZantraAds::ZanAdController::RewardedVideoFinished().Unsubscribe(
        engine::Delegate<const std::string&, ZantraAds::AdUserResult, const Parameters&>(
            this, &GridBehaviour::OnRewardedVideoFinished));
    _attemptRunning = false;
}

void GridBehaviour::OnRewardedVideoFinished(const std::string& /*reason*/, ZantraAds::AdUserResult result,
                                            const Parameters& /*parameters*/) {
    EndAttempt();
    if (result != ZantraAds::AdUserResult::Watched) return;
    // Counts one watched advert. A result below zero means the plot was already paid for, so
    // nothing is written, saved or opened.
    RequiredRewardedAmount -= 1.0f;
    if (RequiredRewardedAmount < 0.0f) return;
    WriteRewardedCount();
    if (GridController* controller = Controller()) controller->SaveRewardedAmounts();
    // The exact comparison works because whole numbers reduced by 1 carry no rounding error in a
    // float. Going from 1 to 0, the new count is saved first and the plot is opened after.
    if (RequiredRewardedAmount == 0.0f)
        if (GridController* controller = Controller()) controller->OpenGrid(Id());
}

// Removes every handler an attempt can add, without checking how far it got, since the plot may be
// destroyed at any stage of one.
void GridBehaviour::EndAttemptSubscriptions() {
    ZantraAds::ZanAdController::AdStarted().Unsubscribe(
        engine::Delegate<AdFormat>(this, &GridBehaviour::OnAdStarted));
    ZantraGM::ZanGmControllerBase::PauseStateChanged().Unsubscribe(
        engine::Delegate<bool>(this, &GridBehaviour::OnApplicationPaused));
    ZantraAds::ZanAdController::AdFinished().Unsubscribe(
        engine::Delegate<AdFormat, ZantraAds::AdUserResult>(this, &GridBehaviour::OnAdFinished));
    ZantraAds::ZanAdController::AdRequestResult().Unsubscribe(
        engine::Delegate<AdFormat, ZantraAds::AdNetworkResult>(this, &GridBehaviour::OnAdRequestResult));
    ZantraAds::ZanAdController::RewardedVideoFinished().Unsubscribe(
        engine::Delegate<const std::string&, ZantraAds::AdUserResult, const Parameters&>(
            this, &GridBehaviour::OnRewardedVideoFinished));
    adResulted_.Unsubscribe(engine::Delegate<bool>(this, &GridBehaviour::OnAdResulted));
    _attemptRunning = false;
}

}  // namespace game
