/*
 * Runs a pen worker's round as a state machine on State, stepped by Update once Move has set
 * sent_. The worker walks to the plot, SelectJob picks feeding or chasing, and a finished chase
 * leads to the barn, where CollectReward hands in and the round starts over; finished feeding asks
 * SelectJob again after a delay. A full barn diverts it to IdleStep. Two counters run down from
 * TargetCount to pick the next trough or animal. Delayed steps go through After, which ties them
 * to generation_ so that ResetWorker can cancel them.
 */
#include "game/world/workers/AttackerAIBehaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/activities/pens/WorkerAnimalFarmerBehaviour.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/world/animals/AnimalBehaviour.h"
#include "game/world/animals/FeedingTrough.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"

namespace game {

namespace {

using ZantraCoroutine::CoroutineController;

// Zero stands for a position not looked up yet. The test is on the squared length, so a point
// within 1e-5 of the world origin reads as unset.
bool IsUnset(engine::Vector3 point) {
    return point.SqrMagnitude() < 1e-10f;
}

// Height is ignored, so an animal or trough whose pivot sits higher or lower can still be reached:
// (0, 5, 0) and (3, 0, 4) are 5 apart.
float FlatDistance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

RegionalWorkerController* AttackerAIBehaviour::Region() const {
    return RegionalWorkerController::ForRegion(RegionId);
}

BarnBuildingBehaviour* AttackerAIBehaviour::Barn() const {
    RegionalWorkerController* region = Region();
    return region ? region->Barn.Get() : nullptr;
}

IAnimalFarmer* AttackerAIBehaviour::Farmer() const {
    return _animalFarmerBehaviour.Get();
}

engine::Vector3 AttackerAIBehaviour::Here() const {
    return GetTransform().Position();
}

void AttackerAIBehaviour::SetDestination(engine::Vector3 point) {
    if (engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->SetDestination(point);
}

void AttackerAIBehaviour::SetAnimatorBool(const char* name, bool value) {
    if (engine::Animator* a = animator.Get()) a->SetBool(name, value);
}

// Sets the three main flags together and clears Watering. Feeding and Poking are not part of a
// preset, so callers that leave those poses clear them separately.
void AttackerAIBehaviour::SetPreset(bool idle, bool moving, bool harvesting) {
    SetAnimatorBool("Idle", idle);
    SetAnimatorBool("Moving", moving);
    SetAnimatorBool("Watering", false);
    SetAnimatorBool("Harvesting", harvesting);
}

void AttackerAIBehaviour::ShowSack(bool shown) {
    if (engine::SceneObject* sack = _sackObject.Get()) sack->SetActive(shown);
}

void AttackerAIBehaviour::ShowBadge(bool shown) {
    if (engine::SceneObject* badge = _storageFullCanvas.Get()) badge->SetActive(shown);
}

void AttackerAIBehaviour::SetColliderEnabled(bool enabled) {
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(enabled);
}

void AttackerAIBehaviour::After(float seconds, std::function<void()> action) {
    engine::Ref<AttackerAIBehaviour> self(this);
    // The generation is captured when the action is scheduled and compared when it fires. An
    // action scheduled in generation 0 does nothing once a reset has made it 1, even if the worker
    // has been sent out again by then.
    const std::uint64_t generation = generation_;
    CoroutineController::DoAfterGivenTime(
        seconds,
        [self, generation, action = std::move(action)] {
            AttackerAIBehaviour* worker = self.Get();
            if (worker && worker->generation_ == generation) action();
        },
        std::nullopt, false, true);
}

void AttackerAIBehaviour::ResetSpeed() {
    if (engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->SetSpeed(WorkerSpeed());
}

void AttackerAIBehaviour::SetFeedingSpeed() {
    if (engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->SetSpeed(_feedingSpeed);
}

bool AttackerAIBehaviour::CheckStorageFull() {
    BarnBuildingBehaviour* barn = Barn();
    // A missing region or barn counts as not full, so the worker carries on. The badge depends on
    // State at the moment of the call: callers that set Idle afterwards leave it hidden until
    // IdleStep asks again.
    const bool full = barn && barn->IsCollectCapacityFull(CollectType);
    ShowBadge(full && State == AIStates::Idle);
    return full;
}

bool AttackerAIBehaviour::IsFeedParticleLoopRunning() const {
    // The key is empty until Move has built it, so a worker that was not sent out yet has no loop
    // to ask the scheduler about.
    return !_feedParticleRoutine.empty() && CoroutineController::IsCoroutineRunning(_feedParticleRoutine);
}

void AttackerAIBehaviour::OnEnable() {
    WorkerAIBehaviour::OnEnable();
    ListenForHarvests(true);
}

void AttackerAIBehaviour::OnDestroy() {
    ListenForHarvests(false);
    StopFeedParticleLoop();
    WorkerAIBehaviour::OnDestroy();
}

void AttackerAIBehaviour::ListenForHarvests(bool listen) {
    // Makes repeated calls harmless. OnEnable can run many times, and a second subscription would
    // count each harvest twice; only OnDestroy unsubscribes, so a disabled worker keeps its
    // subscription.
    if (listen == harvestListening_) return;
    if (listen)
        AnimalBehaviour::HarvestedBy().Subscribe(this, &AttackerAIBehaviour::OnAnimalHarvested);
    else
        AnimalBehaviour::HarvestedBy().Unsubscribe(this, &AttackerAIBehaviour::OnAnimalHarvested);
    harvestListening_ = listen;
}

void AttackerAIBehaviour::OnAnimalHarvested(AnimalBehaviour* /*animal*/, IAnimalFarmer* farmer) {
    // The event is shared by all animals, so harvests by other farmers are filtered out here. The
    // null test keeps a harvest without a farmer from matching a worker that has no farmer
    // component.
    if (farmer && farmer == Farmer()) ++gathered_;
}

void AttackerAIBehaviour::Move() {
    // Remembers the side the worker sets out from; FindTarget compares it with the pen's z to
    // choose the visiting order. TargetGridId has to be set before this call, because RunToTarget
    // looks the plot up at once.
    _initialZPos = Here().z;
    sent_ = true;
    RunToTarget();
    // The address is unique among living workers, and the loop is stopped before the worker goes.
    _feedParticleRoutine = std::to_string(reinterpret_cast<std::uintptr_t>(this));
    SetColliderEnabled(false);
}

// The particle loop runs on the scheduler, not on the worker, so the reset stops it here; the delayed
// actions of the trip before the reset are dropped too.
void AttackerAIBehaviour::ResetWorker() {
    ShowSack(false);
    if (IAnimalFarmer* farmer = Farmer()) farmer->DeactivateTools();
    StopFeedParticleLoop();
    _animals.clear();
    animalsKnown_ = false;
    _farmBehaviour = nullptr;
    TargetGridId = 0;
    _targetAnimalAmount = TargetCount;
    State = AIStates::Idle;
    // Clearing the position forces the next RunToTarget to look up the plot for the new
    // TargetGridId; a position left over would send the worker to the old plot.
    _targetPosition = engine::Vector3::Zero();
    _rewardCollectable = false;
    gathered_ = 0;
    // Needed along with the Idle label above: with sent_ still true, the next Update would run
    // IdleStep and walk the reset worker to the barn.
    sent_ = false;
    particleCheckScheduled_ = false;
    SetColliderEnabled(false);
    ShowBadge(false);
    ++generation_;
}

void AttackerAIBehaviour::Update() {
    if (!sent_) return;
    // The steps are separate tests rather than a chain, so a state set by one can be acted on
    // further down in the same frame: on arrival SelectJob may choose feeding and FeedingStep runs
    // at once. A change to an earlier state, such as RunningToTarget, waits for the next frame.
    if (State == AIStates::RunningToTarget && (Here() - _targetPosition).Magnitude() <= ArrivalDistance) {
        if (!_farmBehaviour) FindTarget();
        SelectJob();
    }
    if (State == AIStates::FeedingAnimals) FeedingStep();
    if (State == AIStates::ChasingAnimal) ChasingStep();
    if (State == AIStates::RunningToStorage && (Here() - _storagePosition).Magnitude() <= ArrivalDistance) {
        if (_rewardCollectable) CollectReward();
        SetPreset(false, true, false);
        RunToTarget();
    }
    if (State == AIStates::Idle) IdleStep();
}

void AttackerAIBehaviour::RunToTarget() {
    State = AIStates::RunningToTarget;
    ShowSack(false);
    // The plot is looked up once and the position kept for later rounds until a reset clears it.
    // The worker's own height is used for y, so that the plot's height does not add to the arrival
    // distance in Update.
    if (IsUnset(_targetPosition)) {
        GridController* grids = engine::SceneObject::FindObjectOfType<GridController>(true);
        GridBehaviour* plot = grids ? grids->Grids.Find(TargetGridId) : nullptr;
        if (plot) {
            const engine::Vector3 at = plot->GetTransform().Position();
            _targetPosition = {at.x, Here().y, at.z};
        } else {
            engine::Log::Warning("[AttackerAIBehaviour] Plot " + std::to_string(TargetGridId) +
                                 " is not among the plots; the worker stays where it is");
        }
    }
    After(DestinationDelaySeconds, [this] {
        // Tested again because the lookup above may have found no plot; without the test the agent
        // would be sent to the world origin.
        if (!IsUnset(_targetPosition)) SetDestination(_targetPosition);
    });
}

// Unlike RunToTarget this does not set State, so callers set RunningToStorage themselves. They
// also settle _rewardCollectable first, since the sack is shown by it.
void AttackerAIBehaviour::RunToStorage() {
    SetColliderEnabled(false);
    if (IsUnset(_storagePosition)) {
        BarnBuildingBehaviour* barn = Barn();
        engine::Transform* start = barn ? barn->AIStartTransform.Get() : nullptr;
        if (start)
            _storagePosition = {start->Position().x, Here().y, start->Position().z};
        else
            engine::Log::Warning("[AttackerAIBehaviour] Region " + std::to_string(RegionId) +
                                 " has no barn to hand in at");
    }
    if (!IsUnset(_storagePosition)) SetDestination(_storagePosition);
    // An empty-handed trip shows no sack.
    ShowSack(_rewardCollectable);
}

void AttackerAIBehaviour::FindTarget() {
    if (!_farmBehaviour) {
        GridController* grids = engine::SceneObject::FindObjectOfType<GridController>(true);
        GridBehaviour* plot = grids ? grids->Grids.Find(TargetGridId) : nullptr;
        if (plot) _farmBehaviour = plot->Object().GetComponentInChildren<AnimalFarmBehaviour>(true);
    }
    AnimalFarmBehaviour* pen = _farmBehaviour.Get();
    if (!pen) {
        // Nothing to work: the worker stops here rather than asking every frame.
        engine::Log::Warning("[AttackerAIBehaviour] Plot " + std::to_string(TargetGridId) +
                             " holds no animal pen; the worker stops");
        sent_ = false;
        return;
    }
    const std::vector<engine::Ref<FeedingTrough>>& troughs = pen->FeedingTroughs();
    const std::vector<engine::Ref<AnimalBehaviour>>& animals = pen->AnimalSlots();
    _feedingTroughs.clear();
    _animals.clear();
    // A worker that starts at a larger z than the pen visits in reverse, so with four troughs the
    // order is 3, 2, 1, 0. Otherwise the lists are copied in the pen's own order, and the step
    // counters limit how many entries are visited.
    if (_initialZPos > pen->GetTransform().Position().z) {
        // Coming from beyond the pen: the far end first.
        for (std::size_t i = troughs.size(); i > 0 && _feedingTroughs.size() < TargetCount; --i)
            _feedingTroughs.push_back(troughs[i - 1]);
        for (int i = std::min<int>(TargetCount, static_cast<int>(animals.size())); i > 0; --i)
            _animals.push_back(animals[static_cast<std::size_t>(i - 1)]);
    } else {
        _feedingTroughs = troughs;
        _animals = animals;
    }
    animalsKnown_ = true;
}

void AttackerAIBehaviour::SelectJob() {
    AnimalFarmBehaviour* pen = _farmBehaviour.Get();
    if (!pen) return;
    switch (pen->SuggestedWorkingType) {
        case AnimalFarmWorkingType::Harvest:
            State = AIStates::ChasingAnimal;
            _harvestStateFinished = false;
            gathered_ = 0;
            SetPreset(false, true, true);
            break;
        case AnimalFarmWorkingType::Feeding:
            State = AIStates::FeedingAnimals;
            _feedingStateFinished = false;
            SetPreset(false, true, true);
            SetFeedingSpeed();
            break;
        // Leaves State as it is, so a worker that has arrived and still runs to its target asks
        // the pen again each frame until there is work.
        case AnimalFarmWorkingType::None:
            break;
    }
    // Overrides the job just chosen when the harvest would have nowhere to go. With a full barn
    // and 4 harvestable animals the worker idles; with 3 the chosen job goes ahead.
    if (CheckStorageFull() && pen->HarvestableAnimalCount() == TargetCount) {
        State = AIStates::Idle;
        SetAnimatorBool("Feeding", false);
        SetAnimatorBool("Poking", false);
        SetPreset(true, false, false);
    }
}

// Holding the tool already, the worker keeps it: taking it again every frame would restart its
// animation each frame.
void AttackerAIBehaviour::TakeTool(AnimalFarmWorkingType type) {
    IAnimalFarmer* farmer = Farmer();
    if (farmer && farmer->CurrentWorkingType() != type) farmer->ActivateTool(type, false);
}

void AttackerAIBehaviour::FeedingStep() {
    ShowBadge(false);
    if (_feedingStateFinished) return;
    if (_feedingTroughs.empty()) FindTarget();
    // The counter holds the visits left, so 4 gives index 0, 3 gives index 1 and 1 gives index 3.
    // An index past the list, as in a pen with fewer troughs, ends the pass.
    const int index = TargetCount - _targetFeedingTroughAmount;
    if (index < 0 || index >= static_cast<int>(_feedingTroughs.size())) {
        FinishFeeding();
        return;
    }
    FeedingTrough* trough = _feedingTroughs[static_cast<std::size_t>(index)].Get();
    if (!trough) {
        FinishFeeding();
        return;
    }
    const engine::Vector3 at = trough->GetTransform().Position();
    const engine::Vector3 point{at.x, Here().y, at.z};
    SetDestination(point);
    // One check per pass, and it starts the loop only while that pass still runs: a check left over from
    // a pass that has ended would start particles that nothing stops.
    if (!particleCheckScheduled_) {
        particleCheckScheduled_ = true;
        const std::uint64_t pass = ++feedingPass_;
        After(ParticleCheckDelaySeconds, [this, pass] {
            if (feedingPass_ != pass || _feedingStateFinished || State != AIStates::FeedingAnimals) return;
            if (!IsFeedParticleLoopRunning())
                CoroutineController::StartCoroutine(_feedParticleRoutine, FeedParticleLoop());
        });
    }
    TakeTool(AnimalFarmWorkingType::Feeding);
    AnimalFarmBehaviour* pen = _farmBehaviour.Get();
    // The pass can end before every trough is visited, as soon as the pen reports enough of them
    // filled.
    if (pen && pen->FilledFeedingTroughCount() >= TargetCount) {
        FinishFeeding();
        return;
    }
    if (FlatDistance(Here(), point) > VisitDistance) return;
    --_targetFeedingTroughAmount;
    const int next = TargetCount - _targetFeedingTroughAmount;
    if (_targetFeedingTroughAmount > 0 && next < static_cast<int>(_feedingTroughs.size())) {
        if (FeedingTrough* nextTrough = _feedingTroughs[static_cast<std::size_t>(next)].Get()) {
            const engine::Vector3 n = nextTrough->GetTransform().Position();
            SetDestination({n.x, Here().y, n.z});
        }
    } else {
        FinishFeeding();
    }
}

engine::Routine AttackerAIBehaviour::FeedParticleLoop() {
    engine::Ref<AttackerAIBehaviour> self(this);
    for (;;) {
        // The worker is looked up again after each wait, since it may have gone in the meantime.
        // An inactive worker skips its particles but keeps the loop alive.
        AttackerAIBehaviour* worker = self.Get();
        if (!worker) co_return;
        if (worker->IsActiveAndEnabled())
            if (WorkerAnimalFarmerBehaviour* farmer = worker->_animalFarmerBehaviour.Get())
                farmer->InstantiateFeedingParticles();
        co_await engine::WaitForSecondsRealtime(ParticleIntervalSeconds);
    }
}

void AttackerAIBehaviour::StopFeedParticleLoop() {
    if (IsFeedParticleLoopRunning()) CoroutineController::StopCoroutine(_feedParticleRoutine);
}

void AttackerAIBehaviour::FinishFeeding() {
    ResetSpeed();
    StopFeedParticleLoop();
    if (IAnimalFarmer* farmer = Farmer()) farmer->DeactivateTools();
    // State stays FeedingAnimals until the delayed SelectJob, and this flag makes FeedingStep
    // return early meanwhile. Without it the pass would be finished again, and new delayed actions
    // queued, every frame.
    _feedingStateFinished = true;
    particleCheckScheduled_ = false;
    if (!IsUnset(_targetPosition)) SetDestination(_targetPosition);
    if (CheckStorageFull()) {
        _targetFeedingTroughAmount = TargetCount;
        State = AIStates::Idle;
        SetPreset(true, false, false);
        SetAnimatorBool("Feeding", false);
        return;
    }
    After(FeedingEndIdleSeconds, [this] {
        SetPreset(true, false, false);
        SetAnimatorBool("Feeding", false);
    });
    // SelectJob clears the finished flag if the pen still wants feeding, and the counter is
    // refilled in the same action, so the next FeedingStep begins at the first trough.
    After(ReselectDelaySeconds, [this] {
        SelectJob();
        _targetFeedingTroughAmount = TargetCount;
    });
}

void AttackerAIBehaviour::ChasingStep() {
    if (_harvestStateFinished) return;
    // A flag is used instead of testing for an empty list, so that a pen without animals is not
    // searched again each frame.
    if (!animalsKnown_) FindTarget();
    SetColliderEnabled(true);
    const int index = TargetCount - _targetAnimalAmount;
    AnimalBehaviour* animal = index >= 0 && index < static_cast<int>(_animals.size())
                                  ? _animals[static_cast<std::size_t>(index)].Get()
                                  : nullptr;
    engine::Vector3 point = Here();
    if (animal) {
        const engine::Vector3 at = animal->GetTransform().Position();
        point = {at.x, Here().y, at.z};
        // Set anew each frame from the animal's current position, because the target may move
        // while it is chased.
        SetDestination(point);
    }
    TakeTool(AnimalFarmWorkingType::Harvest);
    AnimalFarmBehaviour* pen = _farmBehaviour.Get();
    if (!pen || pen->HarvestableAnimalCount() == 0) {
        FinishChase();
        return;
    }
    // A missing animal counts as visited.
    if (animal && FlatDistance(Here(), point) > VisitDistance) return;
    // One visit is used up per arrival. After the fourth the counter goes from 1 to 0 and the
    // chase ends; FinishChase then refills it for the next one.
    --_targetAnimalAmount;
    const int next = TargetCount - _targetAnimalAmount;
    if (_targetAnimalAmount <= 0) {
        FinishChase();
        return;
    }
    if (next < static_cast<int>(_animals.size()))
        if (AnimalBehaviour* nextAnimal = _animals[static_cast<std::size_t>(next)].Get()) {
            const engine::Vector3 n = nextAnimal->GetTransform().Position();
            SetDestination({n.x, Here().y, n.z});
        }
}

void AttackerAIBehaviour::FinishChase() {
    if (IAnimalFarmer* farmer = Farmer()) farmer->DeactivateTools();
    SetColliderEnabled(false);
    _harvestStateFinished = true;
    if (CheckStorageFull()) {
        _targetAnimalAmount = TargetCount;
        State = AIStates::Idle;
        SetPreset(true, false, false);
        SetAnimatorBool("Feeding", false);
        return;
    }
    SetPreset(false, true, false);
    State = AIStates::RunningToStorage;
    // Only what its own stick harvested goes to the barn.
    _rewardCollectable = gathered_ > 0;
    RunToStorage();
    SetAnimatorBool("Poking", false);
    _targetAnimalAmount = TargetCount;
}

void AttackerAIBehaviour::IdleStep() {
    // While the barn is full the worker stands only if the pen suggests harvesting; otherwise it
    // goes feeding, which needs no room in the barn.
    if (CheckStorageFull()) {
        AnimalFarmBehaviour* pen = _farmBehaviour.Get();
        if (pen && pen->SuggestedWorkingType == AnimalFarmWorkingType::Harvest) {
            SetPreset(true, false, false);
        } else {
            _feedingStateFinished = false;
            State = AIStates::FeedingAnimals;
        }
        return;
    }
    State = AIStates::RunningToStorage;
    SetPreset(false, true, false);
    if (IAnimalFarmer* farmer = Farmer()) farmer->DeactivateTools();
    ResetSpeed();
    // This trip hands in nothing. Clearing the flag before RunToStorage keeps the sack hidden and
    // makes Update skip CollectReward on arrival, after which a normal round begins.
    _rewardCollectable = false;
    RunToStorage();
}

void AttackerAIBehaviour::CollectReward() {
    // Caps what one trip hands in: 6 harvests give 4, while 3 give 3. The count is cleared below
    // even when no region takes it, so it cannot be handed in twice.
    const int amount = std::min(gathered_, TargetCount);
    if (RegionalWorkerController* region = Region())
        region->CollectReward(CollectType, amount);
    else
        engine::Log::Warning("[AttackerAIBehaviour] Region " + std::to_string(RegionId) +
                             " has no regional worker controller; the harvest is lost");
    gathered_ = 0;
    _rewardCollectable = false;
    ShowSack(false);
}

}  // namespace game
