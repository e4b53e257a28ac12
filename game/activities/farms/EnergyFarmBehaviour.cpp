/*
 * Drives a drink station through the repeating stages Powder, Water, Shake and Collect. One status
 * object stands for the current stage; its events animate the powder and liquid, and its
 * completion replaces it with the next stage and announces that to listeners. Shake and Collect
 * are started by the farm after a delay, Powder and Water are not. One farmer holds the station
 * while others queue, and the farmer present when Water completes is kept as the payee for that
 * cycle's drinks. Saved progress is applied at set-up, after the first Powder stage exists.
 */
#include "game/activities/farms/EnergyFarmBehaviour.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "foundation/pool/ObjectPoolExtensions.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/farms/CollectStatus.h"
#include "game/activities/farms/IEnergyFarmer.h"
#include "game/activities/farms/PlayerEnergyFarmerBehaviour.h"
#include "game/activities/farms/PowderStatus.h"
#include "game/activities/farms/ShakeStatus.h"
#include "game/activities/farms/WaterStatus.h"
#include "game/activities/map/MapController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/world/animals/FarmFoodBehaviour.h"

namespace game {

namespace {

// Scales a stage progress of 0 to 1 to a blend shape weight of 0 to 100.
constexpr float kFullWeight = 100.0f;
constexpr float kDrinkTurn = 75.0f;
constexpr float kDrinkImpulseMin = 6.0f;
constexpr float kDrinkImpulseMax = 12.0f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;

void Log(const std::string& farmId, const std::string& what) {
    engine::Log::Warning("[EnergyFarmBehaviour] " + farmId + ": " + what);
}

}  // namespace

// Null maps to None, which lets the first stage be chosen by the same switch as later ones.
EnergyWorkingType EnergyFarmBehaviour::GetEnergyWorkingType(const EnergyStatus* status) {
    return status ? status->Kind() : EnergyWorkingType::None;
}

// Three views of one farmer: the base for area calls, the energy interface (null when the farmer
// has none) and a Ref that tells whether it still exists.
EnergyFarmBehaviour::FarmerSlot EnergyFarmBehaviour::SlotOf(IBaseFarmer* farmer) {
    return {farmer, dynamic_cast<IEnergyFarmer*>(farmer),
            engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(farmer))};
}

IEnergyFarmer* EnergyFarmBehaviour::WateredFarmer() const {
    // The raw pointer is handed out just while the Ref is live.
    return _wateredFarmer.Live() ? _wateredFarmer.Energy : nullptr;
}

IEnergyFarmer* EnergyFarmBehaviour::CurrentFarmer() const {
    return _energyFarmer.Live() ? _energyFarmer.Energy : nullptr;
}

std::string EnergyFarmBehaviour::FarmId() const {
    GridBehaviour* grid = ParentGridBehaviour.Get();
    // Saved records are matched against this text, so changing the prefix or a plot's Id makes old
    // records be refused. Without a plot the number is 0.
    return "EnergyFarmBehaviour_" + std::to_string(grid ? grid->Id() : 0);
}

void EnergyFarmBehaviour::Awake() {
    BaseFarmBehaviour::Awake();
    // The stage must exist before set-up, because OnGameInitialized may complete it from the saved
    // record.
    _currentStatus = ChangeEnergyStatus(nullptr);
    SetLiquidLevel(_minimumLiquidLevel);
    GameController* game = GameController::Instance();
    if (!game) return;
    engine::Ref<EnergyFarmBehaviour> self(this);
    game->DoAfterInitialized([self] {
        if (EnergyFarmBehaviour* farm = self.Get()) farm->TakeRegionMultiplier();
    });
}

void EnergyFarmBehaviour::TakeRegionMultiplier() {
    GameConfig& config = GameConfig::Instance();
    // The flag stops a second subscription and tells OnDestroy whether there is one to remove.
    if (!config.FarmRegionCalorieMultiplierEnabled.Value() || regionListening_) return;
    _calorieMultiplier = config.FarmRegionCalorieMultiplier.Value();
    MapController::RegionEnergyFarmUnlocked().Subscribe(this,
                                                        &EnergyFarmBehaviour::OnRegionEnergyFarmUnlocked);
    regionListening_ = true;
}

void EnergyFarmBehaviour::OnDestroy() {
    if (regionListening_)
        MapController::RegionEnergyFarmUnlocked().Unsubscribe(
            this, &EnergyFarmBehaviour::OnRegionEnergyFarmUnlocked);
    regionListening_ = false;
    // The stage's routine lives on the scheduler, not on the farm.
    if (_currentStatus) _currentStatus->StopStatus();
    _currentStatus.reset();
    shake_.Kill();
    _energyFarmState.reset();
    BaseFarmBehaviour::OnDestroy();
}

void EnergyFarmBehaviour::OnRegionEnergyFarmUnlocked(float multiplier) {
    CalorieMultiplierActivated = true;
    _calorieMultiplier = multiplier;
}

void EnergyFarmBehaviour::OnGameInitialized() {
    // SetUp has looked for the plot just before this call. Run earlier, FarmId could still end in
    // 0 and the record would not match.
    _energyFarmState = std::make_unique<EnergyFarmState>(*this);
    const EnergyFarmStateData& record = *_energyFarmState->StateData();
    if (const std::string fault = RecordFault(record); !fault.empty()) {
        Log(FarmId(), "the saved record " + fault + "; the farm starts at Powder");
        _energyFarmState->ReplaceWithCurrent();
        return;
    }
    // Only a farm still at its first Powder takes the record: its powder goes in at once, and the farmers
    // hear of the Water stage as of any other change.
    if (record.StatusOrder == 1 && _currentStatus && _currentStatus->Kind() == EnergyWorkingType::Powder)
        _currentStatus->ManuallyCompleteNow();
}

// Returns the words that follow "the saved record" in the log, or an empty string when the record
// is accepted. The Id is checked first, so a foreign record is reported as such whatever its stage
// order.
std::string EnergyFarmBehaviour::RecordFault(const EnergyFarmStateData& record) const {
    if (record.Id != FarmId()) return "belongs to \"" + record.Id + "\"";
    if (record.StatusOrder != 0 && record.StatusOrder != 1)
        return "names an unknown stage order " + std::to_string(record.StatusOrder);
    return {};
}

float EnergyFarmBehaviour::GetStatusDuration(EnergyWorkingType kind) const {
    switch (kind) {
        case EnergyWorkingType::Powder:
            return _powderStatusDuration;
        case EnergyWorkingType::Water:
            return _waterStatusDuration;
        case EnergyWorkingType::Shake:
            return _shakeStatusDuration;
        case EnergyWorkingType::Collect:
            // Two drinks leave per interval, hence the half: 10 drinks at 0.2 seconds apart take
            // 0.2 * 5 = 1 second.
            return _collectItemBetweenDuration * (static_cast<float>(_collectItemCount) * 0.5f);
        case EnergyWorkingType::None:
            break;
    }
    return 1.0f;
}

// Builds the stage after the old one and moves the farm's listeners over to it. The caller must
// store the result, since the handlers read _currentStatus and not the status that raised the
// event.
std::shared_ptr<EnergyStatus> EnergyFarmBehaviour::ChangeEnergyStatus(
    const std::shared_ptr<EnergyStatus>& old) {
    if (old) {
        // A stage that has been replaced must not go on driving the farm, whose handlers would
        // take its events for the new stage's.
        old->StatusCompleted().Unsubscribe(this, &EnergyFarmBehaviour::OnEnergyStatusCompleted);
        old->StatusStarted().Unsubscribe(this, &EnergyFarmBehaviour::OnEnergyStatusStarted);
        old->StatusUpdate().Unsubscribe(this, &EnergyFarmBehaviour::OnEnergyStatusUpdate);
    }
    std::shared_ptr<EnergyStatus> next;
    switch (GetEnergyWorkingType(old.get())) {
        // None occurs for the very first stage; Collect closes the circle.
        case EnergyWorkingType::None:
        case EnergyWorkingType::Collect:
            next = std::make_shared<PowderStatus>(GetStatusDuration(EnergyWorkingType::Powder));
            break;
        case EnergyWorkingType::Powder:
            next = std::make_shared<WaterStatus>(GetStatusDuration(EnergyWorkingType::Water));
            break;
        case EnergyWorkingType::Water:
            next = std::make_shared<ShakeStatus>(GetStatusDuration(EnergyWorkingType::Shake));
            break;
        case EnergyWorkingType::Shake:
            next = std::make_shared<CollectStatus>(GetStatusDuration(EnergyWorkingType::Collect));
            break;
    }
    next->StatusCompleted().Subscribe(this, &EnergyFarmBehaviour::OnEnergyStatusCompleted);
    next->StatusStarted().Subscribe(this, &EnergyFarmBehaviour::OnEnergyStatusStarted);
    next->StatusUpdate().Subscribe(this, &EnergyFarmBehaviour::OnEnergyStatusUpdate);
    return next;
}

void EnergyFarmBehaviour::OnEnergyStatusStarted() {
    switch (GetEnergyWorkingType(_currentStatus.get())) {
        case EnergyWorkingType::Powder:
            for (const auto& renderer : _powderRenderers)
                if (renderer) renderer->SetEnabled(true);
            break;
        case EnergyWorkingType::Shake:
            if (engine::SceneObject* part = _parent.Get()) {
                // Ends an earlier shake, so two tweens do not scale the same part at once.
                shake_.Kill();
                shake_ = engine::Tweens::ShakeScale(
                    part->GetTransform(), _currentStatus->Duration() * _shakeDurationMultiplier,
                    _shakeVector * _shakeStrange, kShakeVibrato, kShakeRandomness, false);
            }
            break;
        case EnergyWorkingType::Collect:
            // Throwing runs as a routine on the farm, beside the status that times the stage.
            engine::Routines::Start(*this, CollectEnergyDrinks());
            for (const auto& particles : _particles)
                if (particles) particles->Play();
            break;
        case EnergyWorkingType::Water:
        case EnergyWorkingType::None:
            break;
    }
}

// Turns progress into looks. At 0.25, Powder gives a weight of 100 - 25 = 75, Water gives a weight
// of 25 and a level of 0.25, and Shake gives a level of 0.75.
void EnergyFarmBehaviour::OnEnergyStatusUpdate(float progress) {
    switch (GetEnergyWorkingType(_currentStatus.get())) {
        case EnergyWorkingType::Powder:
            SetPowderWeight(kFullWeight - progress * kFullWeight);
            break;
        case EnergyWorkingType::Water:
            SetPowderWeight(progress * kFullWeight);
            SetLiquidLevel(progress);
            break;
        case EnergyWorkingType::Shake:
            SetLiquidLevel(1.0f - progress);
            break;
        case EnergyWorkingType::Collect:
        case EnergyWorkingType::None:
            break;
    }
}

void EnergyFarmBehaviour::OnEnergyStatusCompleted() {
    switch (GetEnergyWorkingType(_currentStatus.get())) {
        case EnergyWorkingType::Water:
            // Noted now because the farmer may leave during Shake, and the drinks are thrown
            // later.
            _wateredFarmer = _energyFarmer;
            for (const auto& renderer : _powderRenderers)
                if (renderer) renderer->SetEnabled(false);
            // The Shake stage is created further down; the delayed action looks at the current
            // stage when it runs, not when it is booked.
            StartLater(EnergyWorkingType::Shake);
            break;
        case EnergyWorkingType::Shake:
            StartLater(EnergyWorkingType::Collect);
            break;
        case EnergyWorkingType::Collect:
            for (const auto& particles : _particles)
                if (particles) particles->Stop();
            break;
        case EnergyWorkingType::Powder:
        case EnergyWorkingType::None:
            break;
    }
    // The new stage is stored before listeners are told, so a listener that asks the farm sees the
    // same stage it was handed.
    _currentStatus = ChangeEnergyStatus(_currentStatus);
    PrepareEnergyTool(_currentStatus.get());
}

void EnergyFarmBehaviour::StartLater(EnergyWorkingType kind) {
    engine::Ref<EnergyFarmBehaviour> self(this);
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(AutoStartDelay, [self, kind] {
        EnergyFarmBehaviour* farm = self.Get();
        // The farm may be gone or at another stage by the time the delay ends; then nothing is
        // started.
        if (farm && GetEnergyWorkingType(farm->_currentStatus.get()) == kind)
            farm->_currentStatus->StartStatus(false);
    });
}

void EnergyFarmBehaviour::PrepareEnergyTool(EnergyStatus* status) {
    energyStatusChanged_.Raise(status);
}

void EnergyFarmBehaviour::SetLiquidLevel(float level) {
    // std::clamp needs a low bound no higher than the high one, hence the std::max. With limits
    // 0.1 and 0.9, a level of 0 shows as 0.1 and a level of 1 as 0.9.
    const float shown =
        std::clamp(level, _minimumLiquidLevel, std::max(_minimumLiquidLevel, _maximumLiquidLevel));
    for (const auto& volume : _liquidVolumes)
        if (volume) volume->SetLevel(shown);
}

void EnergyFarmBehaviour::SetPowderWeight(float weight) {
    for (const auto& renderer : _powderRenderers)
        if (renderer) renderer->SetBlendShapeWeight(0, weight);
}

// Replaces the base's open list with a single slot and a queue. The base list is not filled, and a
// farmer without the energy interface gets no answer.
void EnergyFarmBehaviour::EnterFarmArea(IBaseFarmer* farmer) {
    FarmerSlot slot = SlotOf(farmer);
    if (!slot.Energy) return;
    // A slot whose farmer has been destroyed counts as free.
    if (!_energyFarmer.Live()) {
        _energyFarmer = slot;
        farmer->FarmAreaEntered(this);
        return;
    }
    // A waiting farmer is not told that it entered; HandOverSlot does that when its turn comes.
    _waitingFarmers.push_back(slot);
}

void EnergyFarmBehaviour::ExitFarmArea(IBaseFarmer* farmer) {
    if (!dynamic_cast<IEnergyFarmer*>(farmer)) return;
    if (_energyFarmer.Base == farmer && _energyFarmer.Live()) {
        // The stage is halted while the leaving farmer still holds the slot, and the slot is
        // emptied before the next farmer is let in.
        StopStatusIfStopable();
        farmer->FarmAreaExit(this);
        _energyFarmer = {};
        HandOverSlot();
        return;
    }
    // A farmer leaving the queue had no entry call, so it gets no exit call either.
    const auto it = std::find_if(_waitingFarmers.begin(), _waitingFarmers.end(),
                                 [farmer](const FarmerSlot& slot) { return slot.Base == farmer; });
    if (it != _waitingFarmers.end()) _waitingFarmers.erase(it);
}

void EnergyFarmBehaviour::HandOverSlot() {
    // Farmers that are gone while waiting are passed over.
    while (!_waitingFarmers.empty()) {
        const FarmerSlot next = _waitingFarmers.front();
        _waitingFarmers.erase(_waitingFarmers.begin());
        if (!next.Live()) continue;
        // The slot is filled before the call, so the farmer already finds itself as
        // CurrentFarmer() while handling its entry.
        _energyFarmer = next;
        next.Base->FarmAreaEntered(this);
        return;
    }
}

void EnergyFarmBehaviour::StopStatusIfStopable() {
    const EnergyWorkingType kind = GetEnergyWorkingType(_currentStatus.get());
    // Shake and Collect run on without a farmer, so leaving the area does not interrupt them.
    if (kind == EnergyWorkingType::Powder || kind == EnergyWorkingType::Water) _currentStatus->StopStatus();
}

// Lists the children of the target in their order. Without a target the path is empty, unlike the
// base, which offers the farm's own position.
std::vector<engine::Vector3> EnergyFarmBehaviour::GetMovementPath() {
    std::vector<engine::Vector3> path;
    engine::SceneObject* target = _workerTarget.Get();
    if (!target) return path;
    engine::Transform& parent = target->GetTransform();
    for (int i = 0; i < parent.ChildCount(); ++i)
        if (engine::Transform* child = parent.GetChild(i)) path.push_back(child->Position());
    return path;
}

engine::Vector3 EnergyFarmBehaviour::GetStorageFullPosition() const {
    const engine::SceneObject* target = _workerStorageFullTarget.Get();
    return target ? target->GetTransform().Position() : GetTransform().Position();
}

engine::Routine EnergyFarmBehaviour::CollectEnergyDrinks() {
    // The drinks belong to the cycle that was watered: they pay that farmer even when a later cycle is
    // watered by someone else before they are picked up.
    const FarmerSlot payee = _wateredFarmer;
    // Read once, so this cycle throws the number it began with. A count of 5 goes out as 2, 2 and
    // 1, left side first, with a wait after each round.
    const int count = _collectItemCount;
    int counter = 0;
    while (counter < count) {
        ThrowDrink(_energyDrink, _leftTarget.Get(), payee);
        ++counter;
        if (counter < count) {
            ThrowDrink(_energyDrinkRight, _rightTarget.Get(), payee);
            ++counter;
        }
        co_await engine::WaitForSeconds(_collectItemBetweenDuration);
    }
}

// Places a pooled copy at the target, or at the farm when there is none, sets up its pick-up and
// pushes it off in a random direction.
void EnergyFarmBehaviour::ThrowDrink(const engine::Template& drink, const engine::SceneObject* target,
                                     const FarmerSlot& payee) {
    using BexToolbox::Packages::YolObjectPool::ObjectPoolExtensions;
    engine::SceneObject* copy = ObjectPoolExtensions::Spawn(drink);
    if (!copy) return;
    engine::Transform& transform = copy->GetTransform();
    const engine::Transform& at = target ? target->GetTransform() : GetTransform();
    transform.SetPosition(at.Position());
    transform.SetRotation(at.Rotation());
    const bool forPlayer =
        payee.Live() && dynamic_cast<PlayerEnergyFarmerBehaviour*>(payee.Energy) != nullptr;
    if (FarmFoodBehaviour* food = copy->GetComponent<FarmFoodBehaviour>()) {
        food->StartCollect();
        engine::Ref<EnergyFarmBehaviour> self(this);
        // Pooled copies are used again, so each throw overwrites the callback of the last one.
        // Farm and payee are checked at pick-up, as either may be gone by then.
        food->Callback = [self, payee] {
            EnergyFarmBehaviour* farm = self.Get();
            if (farm && payee.Live()) farm->CollectCallback(payee.Energy);
        };
        food->IsMoveParticleEnable = forPlayer;
    }
    const engine::Vector3 axis{engine::Random::Range(0.0f, 1.0f), engine::Random::Range(0.0f, 1.0f),
                               engine::Random::Range(0.0f, 1.0f)};
    const float angle = engine::Random::Range(-kDrinkTurn, kDrinkTurn);
    // Multiplying on the right turns the drink from the target's rotation. This must precede the
    // push, which follows the drink's new forward direction.
    transform.SetRotation(transform.Rotation() * engine::Quaternion::AngleAxis(angle, axis));
    if (engine::Rigidbody* body = copy->GetComponent<engine::Rigidbody>())
        body->AddForce(transform.Forward() * engine::Random::Range(kDrinkImpulseMin, kDrinkImpulseMax),
                       engine::ForceMode::Impulse);
}

void EnergyFarmBehaviour::CollectCallback(IEnergyFarmer* farmer) {
    // Drinks of a worker's cycle are thrown and collected too, but earn no calories.
    if (!dynamic_cast<PlayerEnergyFarmerBehaviour*>(farmer)) return;
    CalorieController* calories = CalorieController::Instance();
    // A farm that throws no drinks has no share to pay.
    if (!calories || _collectItemCount <= 0) return;
    const float yield =
        static_cast<float>(calories->GetGatoradeFarmCalorie(PlayerData::Instance().CalorieStorageLevel()));
    // Each drink pays its share of the yield: 300 over 10 drinks with a multiplier of 1.5 gives 45
    // each, 450 for the cycle. The casts to float keep the division from dropping fractions.
    const float amount = yield / static_cast<float>(_collectItemCount) * CalorieMultiplier();
    calories->GainCalorie(amount);
    calories->ChangeFatness(amount, this);
}

}  // namespace game
