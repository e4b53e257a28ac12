/*
 * Runs one animal pen from enabling to teardown. An enable waits for the grids, then Initialize
 * takes trough levels and hunger values from the saved record or, on a later enable, from the live
 * pen, and waits for the plot to open before a routine makes the animals. Trough and animal events
 * then drive the suggested work, the empty marker and the navigation tutorial, while trigger
 * callbacks tell farmers that they entered or left. Both waits carry the enableGeneration_ they
 * began with, and Dispose detaches handlers without destroying the animals.
 */
#include "game/activities/pens/AnimalFarmBehaviour.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/map/MapController.h"
#include "game/activities/pens/AnimalFarmState.h"
#include "game/activities/pens/IAnimalFarmer.h"
#include "game/core/config/GameConfig.h"
#include "game/core/finish/FinishController.h"
#include "game/core/flow/GameController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/guidance/NavigationTutorialSource.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/world/animals/AnimalBehaviour.h"
#include "game/world/animals/FeedingTrough.h"
#include "game/world/buildings/ResourceFullIndicatorBehaviour.h"

namespace game {

namespace {

using ZantraCoroutine::CoroutineController;

// A high hunger value stands for a fed animal here: the pen stores 1 for fed and 0 for not fed, so
// 1 passes this limit and makes Initialize suggest harvesting.
constexpr float kHarvestableHunger = 0.99f;

bool IsFarmerLayer(const engine::SceneObject& object) {
    return object.Layer() == engine::Layers::NameToLayer("Player");
}

}  // namespace

AnimalFarmBehaviour::AnimalFarmBehaviour() = default;
AnimalFarmBehaviour::~AnimalFarmBehaviour() = default;

// Also the id of the saved record, so _gridID has to be set before AnimalFarmState is made. Grid 7
// gives "AnimalFarmBehaviour7".
std::string AnimalFarmBehaviour::FarmId() const {
    return std::string(RecordPrefix) + std::to_string(_gridID);
}

// Gone or dying animals are left out, which moves later ones forward: if slot 0 of 3 is empty, the
// animal of trough 1 comes back at index 0. Use AnimalSlots() where the index has to match the
// trough.
std::vector<AnimalBehaviour*> AnimalFarmBehaviour::Animals() const {
    std::vector<AnimalBehaviour*> living;
    for (const engine::Ref<AnimalBehaviour>& animal : animals_)
        if (AnimalBehaviour* a = animal.Get(); a && !a->Object().IsPendingDestroy()) living.push_back(a);
    return living;
}

game::NavigationTutorialTarget* AnimalFarmBehaviour::NavigationTutorialTarget() const {
    return _navigationTutorialTarget.Get();
}

int AnimalFarmBehaviour::FilledFeedingTroughCount() const {
    return static_cast<int>(
        std::count_if(_feedingTroughs.begin(), _feedingTroughs.end(),
                      [](const engine::Ref<FeedingTrough>& t) { return t && t->ISFilled(); }));
}

int AnimalFarmBehaviour::HarvestableAnimalCount() const {
    int count = 0;
    for (AnimalBehaviour* animal : Animals())
        if (animal->IsHunger()) ++count;
    return count;
}

// The total includes null slots, which do not count as filled. With 2 of 3 troughs filled this is
// false; with no troughs at all it is true.
bool AnimalFarmBehaviour::AnimalsAllowedToEat() const {
    return FilledFeedingTroughCount() == static_cast<int>(_feedingTroughs.size());
}

void AnimalFarmBehaviour::Awake() {
    if (GridController::IsGridsInitialized()) {
        _isGridsInitialized = true;
    } else {
        GridController::OnGridsInitialized().Subscribe(this, &AnimalFarmBehaviour::OnGridsInitialized);
        gridListening_ = true;
    }
    FinishController::Reset().Subscribe(this, &AnimalFarmBehaviour::ResetRegionMultiplier);
    if (GameController* game = GameController::Instance()) {
        // The callback may run after the pen is gone, so it holds a Ref and checks it instead of
        // capturing this.
        engine::Ref<AnimalFarmBehaviour> self(this);
        game->DoAfterInitialized([self] {
            if (AnimalFarmBehaviour* pen = self.Get()) pen->TakeRegionMultiplier();
        });
    }
}

void AnimalFarmBehaviour::OnGridsInitialized() {
    _isGridsInitialized = true;
    GridController::OnGridsInitialized().Unsubscribe(this, &AnimalFarmBehaviour::OnGridsInitialized);
    gridListening_ = false;
}

// The configured value is only stored here: CalorieMultiplier() still returns 1 until
// CalorieMultiplierActivated is set, as OnRegionAnimalUnlocked does. regionListening_ keeps a
// second call from subscribing again.
void AnimalFarmBehaviour::TakeRegionMultiplier() {
    if (!GameConfig::Instance().FarmRegionCalorieMultiplierEnabled.Value() || regionListening_) return;
    _calorieMultiplier = GameConfig::Instance().FarmRegionCalorieMultiplier.Value();
    MapController::RegionAnimalUnlocked().Subscribe(this, &AnimalFarmBehaviour::OnRegionAnimalUnlocked);
    regionListening_ = true;
}

void AnimalFarmBehaviour::OnRegionAnimalUnlocked(game::AnimalType type, float multiplier) {
    if (type != _animalType) return;
    CalorieMultiplierActivated = true;
    _calorieMultiplier = multiplier;
}

// The region subscription stays in place, so a later unlock of the pen's kind can switch the
// multiplier on again.
void AnimalFarmBehaviour::ResetRegionMultiplier() {
    _calorieMultiplier = 1.0f;
    CalorieMultiplierActivated = false;
}

void AnimalFarmBehaviour::OnEnable() {
    const std::uint64_t generation = ++enableGeneration_;
    engine::Ref<AnimalFarmBehaviour> self(this);
    // The condition also turns true when the pen is gone or its generation has moved on, so a
    // stale wait ends instead of lingering; the action repeats the check and does nothing. Enable,
    // disable and enable again, starting from 0, give generations 1, 2 and 3; if the grids come up
    // after that, only the wait holding 3 reaches Initialize.
    CoroutineController::DoAfterCondition(
        [self, generation] {
            AnimalFarmBehaviour* pen = self.Get();
            return !pen || pen->enableGeneration_ != generation || pen->_isGridsInitialized;
        },
        [self, generation] {
            AnimalFarmBehaviour* pen = self.Get();
            if (!pen || pen->enableGeneration_ != generation || !pen->Object().ActiveInHierarchy()) return;
            pen->Initialize();
        });
}

// Raising the generation strands both the grid wait of OnEnable and the plot wait of Initialize.
// The animals stay in animals_, so the next Initialize can still read their hunger.
void AnimalFarmBehaviour::OnDisable() {
    ++enableGeneration_;
    Dispose();
}

void AnimalFarmBehaviour::OnDestroy() {
    if (gridListening_)
        GridController::OnGridsInitialized().Unsubscribe(this, &AnimalFarmBehaviour::OnGridsInitialized);
    gridListening_ = false;
    FinishController::Reset().Unsubscribe(this, &AnimalFarmBehaviour::ResetRegionMultiplier);
    if (regionListening_)
        MapController::RegionAnimalUnlocked().Unsubscribe(this, &AnimalFarmBehaviour::OnRegionAnimalUnlocked);
    regionListening_ = false;
    Dispose();
    // The animals are children of the pen's parent, not of the pen, so they do not go with its
    // object and have to be destroyed explicitly.
    DestroyAnimals();
}

void AnimalFarmBehaviour::Initialize() {
    _navigationTutorialTarget = Object().GetComponent<game::NavigationTutorialTarget>();
    if (!_navigationTutorialSource)
        _navigationTutorialSource = Object().GetComponent<game::NavigationTutorialSource>();
    // Has to come before the state is made, because the record's id is built from _gridID.
    GridBehaviour* grid = Object().GetComponentInParent<GridBehaviour>(true);
    if (grid) _gridID = grid->Id();

    std::vector<float> ratios;
    std::vector<float> hunger;
    if (!_state) {
        _state = std::make_unique<AnimalFarmState>(*this);
        ratios = _state->StateData()->FeedingTroughFillRatios;
        hunger = _state->StateData()->AnimalHungerValues;
    } else {
        // Enabled again: the pen goes on from where it stood, not from the last record that was stored.
        for (const engine::Ref<FeedingTrough>& trough : _feedingTroughs)
            ratios.push_back(trough ? trough->FoodAmount : 0.0f);
        // Starting from the stored values lets slots without a living animal keep theirs, for
        // instance when the plot has not opened yet. Living animals are reduced to fed or not: 0.4
        // becomes 1, 0.05 becomes 0.
        hunger = _state->StateData()->AnimalHungerValues;
        for (std::size_t i = 0; i < animals_.size() && i < hunger.size(); ++i)
            if (AnimalBehaviour* animal = animals_[i].Get())
                hunger[i] = animal->Hunger() > 0.05f ? 1.0f : 0.0f;
    }

    // Handlers go on before the levels are set, so anything a trough raises while taking its level
    // reaches the pen.
    SubscribeTroughs();
    for (std::size_t i = 0; i < _feedingTroughs.size(); ++i)
        if (FeedingTrough* trough = _feedingTroughs[i].Get())
            trough->InitializeFoodAmount(i < ratios.size() ? ratios[i] : 0.0f);

    const std::uint64_t generation = enableGeneration_;
    engine::Ref<AnimalFarmBehaviour> self(this);
    engine::Ref<GridBehaviour> plot(grid);
    // The action holds its own copy of hunger, so the values found now are used even if the plot
    // opens much later. Without a grid the condition stays false for as long as this enable lasts,
    // and no animals are spawned from here.
    CoroutineController::DoAfterCondition(
        [self, plot, generation] {
            AnimalFarmBehaviour* pen = self.Get();
            return !pen || pen->enableGeneration_ != generation || (plot && plot->IsOpen());
        },
        [self, generation, hunger] {
            AnimalFarmBehaviour* pen = self.Get();
            if (!pen || pen->enableGeneration_ != generation) return;
            pen->SpawnAnimals(static_cast<int>(pen->_feedingTroughs.size()), hunger, {});
        });

    EmptinessCheck();
    // Chosen last and from hunger alone, so it overrides what a trough handler may have set above:
    // {0, 1, 0} gives Harvest and {0, 0, 0} gives Feeding, even with full troughs.
    SuggestedWorkingType =
        std::any_of(hunger.begin(), hunger.end(), [](float h) { return h > kHarvestableHunger; })
            ? AnimalFarmWorkingType::Harvest
            : AnimalFarmWorkingType::Feeding;
}

void AnimalFarmBehaviour::SubscribeTroughs() {
    if (troughsSubscribed_) return;
    for (const engine::Ref<FeedingTrough>& ref : _feedingTroughs) {
        FeedingTrough* trough = ref.Get();
        if (!trough) continue;
        trough->_animalFarmBehaviour = this;
        trough->Filled().Subscribe(this, &AnimalFarmBehaviour::OnFeedingTroughFilled);
        trough->Emptied().Subscribe(this, &AnimalFarmBehaviour::OnFeedingTroughEmptied);
    }
    troughsSubscribed_ = true;
}

// Clearing troughsSubscribed_ lets the next SubscribeTroughs attach again. Animal handlers return
// only with newly spawned animals, which SpawnRoutine subscribes itself.
void AnimalFarmBehaviour::Dispose() {
    for (const engine::Ref<AnimalBehaviour>& ref : animals_) {
        if (AnimalBehaviour* animal = ref.Get()) {
            animal->Harvested().Unsubscribe(this, &AnimalFarmBehaviour::OnAnimalHarvested);
            animal->ReadyToHarvest().Unsubscribe(this, &AnimalFarmBehaviour::OnAnimalReadyToHarvest);
        }
    }
    if (troughsSubscribed_) {
        for (const engine::Ref<FeedingTrough>& ref : _feedingTroughs) {
            if (FeedingTrough* trough = ref.Get()) {
                trough->Filled().Unsubscribe(this, &AnimalFarmBehaviour::OnFeedingTroughFilled);
                trough->Emptied().Unsubscribe(this, &AnimalFarmBehaviour::OnFeedingTroughEmptied);
            }
        }
    }
    troughsSubscribed_ = false;
}

// A call made while a spawn is running or the pen is inactive is dropped, and its callback is not
// invoked.
void AnimalFarmBehaviour::SpawnAnimals(int count, std::vector<float> hungerValues,
                                       std::function<void()> callback) {
    if (spawnRoutine_.IsRunning() || !Object().ActiveInHierarchy()) return;
    spawnRoutine_ =
        engine::Routines::Start(*this, SpawnRoutine(count, std::move(hungerValues), std::move(callback)));
}

void AnimalFarmBehaviour::DestroyAnimals() {
    for (const engine::Ref<AnimalBehaviour>& ref : animals_) {
        if (AnimalBehaviour* animal = ref.Get()) {
            animal->Harvested().Unsubscribe(this, &AnimalFarmBehaviour::OnAnimalHarvested);
            animal->ReadyToHarvest().Unsubscribe(this, &AnimalFarmBehaviour::OnAnimalReadyToHarvest);
            animal->Dispose();
            engine::SceneObject::Destroy(animal->Object());
        }
    }
    animals_.clear();
}

engine::Routine AnimalFarmBehaviour::SpawnRoutine(int count, std::vector<float> hungerValues,
                                                  std::function<void()> callback) {
    // The pen's own call passes the trough count, so a respawn clears the old animals and refills
    // the slots from index 0.
    if (count >= static_cast<int>(animals_.size())) DestroyAnimals();
    co_await engine::NextFrame();
    engine::Transform* parent = GetTransform().Parent();
    for (int i = 0; i < count && i < static_cast<int>(_feedingTroughs.size()); ++i) {
        FeedingTrough* trough = _feedingTroughs[i].Get();
        if (!trough || !_animalTemplate) {
            // An empty slot holds the place, so that later animals keep the index of their trough.
            animals_.emplace_back();
            continue;
        }
        const engine::Vector3 at =
            trough->FeedingPoint() ? trough->FeedingPoint()->Position() : trough->GetTransform().Position();
        engine::SceneObject& copy = _animalTemplate.Instantiate(at, engine::Quaternion::Identity(), parent);
        AnimalBehaviour* animal = copy.GetComponent<AnimalBehaviour>();
        if (!animal) {
            engine::Log::Error("[AnimalFarmBehaviour] The animal template of " + FarmId() +
                               " has no AnimalBehaviour");
            engine::SceneObject::Destroy(copy);
            animals_.emplace_back();
            continue;
        }
        copy.GetTransform().SetLocalScale(engine::Vector3::Zero());
        animal->Initialize(this, trough, -1,
                           i < static_cast<int>(hungerValues.size()) ? hungerValues[i] : 0.0f);
        animals_.emplace_back(animal);
        // Attached after the animal's Initialize, so events raised while it takes its hunger value
        // do not reach the pen, which has already chosen its suggestion from the same values.
        animal->Harvested().Subscribe(this, &AnimalFarmBehaviour::OnAnimalHarvested);
        animal->ReadyToHarvest().Subscribe(this, &AnimalFarmBehaviour::OnAnimalReadyToHarvest);
    }
    if (callback) callback();
}

void AnimalFarmBehaviour::ToggleResourceIndicator(bool toggle) {
    if (ResourceFullIndicatorBehaviour* marker = _resourceFullIndicator.Get())
        marker->Object().SetActive(toggle && !_isPlayerInArea);
}

// Empty means that not one trough is filled: 1 of 3 already hides the marker. The tutorial source
// gets the plain result, whether or not a farmer is in the area.
void AnimalFarmBehaviour::EmptinessCheck() {
    const bool empty = FilledFeedingTroughCount() == 0;
    ToggleResourceIndicator(empty);
    if (NavigationTutorialSource* source = _navigationTutorialSource.Get()) source->IsEmpty = empty;
}

// Only the fill that completes the set changes the suggestion, and it is set before the event so
// that listeners already read Harvest.
void AnimalFarmBehaviour::OnFeedingTroughFilled() {
    if (AnimalsAllowedToEat()) {
        SuggestedWorkingType = AnimalFarmWorkingType::Harvest;
        allFeedingTroughFilled_.Raise();
    }
    EmptinessCheck();
}

void AnimalFarmBehaviour::OnFeedingTroughEmptied() {
    EmptinessCheck();
}

// One ready animal is enough to suggest harvesting, whatever the other troughs hold.
void AnimalFarmBehaviour::OnAnimalReadyToHarvest(AnimalBehaviour* /*animal*/) {
    SuggestedWorkingType = AnimalFarmWorkingType::Harvest;
    suggestedWorkChanged_.Raise(AnimalFarmWorkingType::Harvest, _animalType);
}

void AnimalFarmBehaviour::OnAnimalHarvested(AnimalBehaviour* /*animal*/) {
    // The animal just harvested is still among those counted, so Feeding follows only if it no
    // longer reports IsHunger() when it raises the event.
    if (HarvestableAnimalCount() == 0) {
        SuggestedWorkingType = AnimalFarmWorkingType::Feeding;
        suggestedWorkChanged_.Raise(AnimalFarmWorkingType::Feeding, _animalType);
    }
    if (game::NavigationTutorialTarget* target = _navigationTutorialTarget.Get();
        target && !_tutorialCompleted) {
        _tutorialCompleted = true;
        target->CompleteTutorial();
    }
}

void AnimalFarmBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (!IsFarmerLayer(other.Object())) return;
    _isPlayerInArea = true;
    if (ResourceFullIndicatorBehaviour* marker = _resourceFullIndicator.Get())
        marker->Object().SetActive(false);
    if (IAnimalFarmer* farmer = other.Object().GetComponent<IAnimalFarmer>()) farmer->FarmAreaEntered(this);
}

void AnimalFarmBehaviour::OnTriggerExit(engine::Collider& other) {
    if (!IsFarmerLayer(other.Object())) return;
    // Switching the area off ignores a farmer who steps straight back in. The timer holds the
    // collider and not the pen, so rearming does not depend on the pen.
    if (engine::Collider* area = _triggerArea.Get()) {
        area->SetEnabled(false);
        engine::Ref<engine::Collider> rearm(area);
        CoroutineController::DoAfterGivenTime(
            AreaRearmSeconds,
            [rearm] {
                if (engine::Collider* c = rearm.Get()) c->SetEnabled(true);
            },
            std::nullopt, false, true);
    }
    // Must be cleared before the toggle, which keeps the marker hidden while a farmer is inside.
    _isPlayerInArea = false;
    ToggleResourceIndicator(FilledFeedingTroughCount() == 0);
    if (IAnimalFarmer* farmer = other.Object().GetComponent<IAnimalFarmer>()) farmer->FarmAreaExit(this);
}

}  // namespace game
