#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/routine/Routine.h"
#include "game/activities/pens/AnimalFarmWorkingType.h"
#include "game/world/animals/AnimalType.h"

namespace game {

class AnimalBehaviour;
class AnimalFarmState;
class FeedingTrough;
class NavigationTutorialSource;
class NavigationTutorialTarget;
class ResourceFullIndicatorBehaviour;

// An animal pen on a plot: a fixed set of troughs and, once the plot is open, one animal per trough. It
// suggests feeding until every trough is full, then harvesting until the last fed animal is harvested,
// tells farmers when they come and go, and keeps its trough levels and fed animals as a saved record.
class AnimalFarmBehaviour : public engine::Behaviour {
  public:
    static constexpr std::string_view RecordPrefix = "AnimalFarmBehaviour";
    // Seconds of real time the area stays off after someone leaves it.
    static constexpr float AreaRearmSeconds = 0.5f;

    AnimalFarmBehaviour();
    ~AnimalFarmBehaviour() override;

    // Scene data. The template's animals are of the pen's kind.
    engine::Template _animalTemplate;
    game::AnimalType _animalType = game::AnimalType::Pig;
    std::vector<engine::Ref<FeedingTrough>> _feedingTroughs;
    engine::Ref<engine::Collider> _triggerArea;
    engine::Ref<ResourceFullIndicatorBehaviour> _resourceFullIndicator;
    engine::Ref<game::NavigationTutorialSource> _navigationTutorialSource;

    AnimalFarmWorkingType SuggestedWorkingType = AnimalFarmWorkingType::Feeding;
    bool CalorieMultiplierActivated = false;

    engine::Event<AnimalFarmWorkingType, game::AnimalType>& SuggestedWorkChanged() {
        return suggestedWorkChanged_;
    }
    engine::Event<>& AllFeedingTroughFilled() { return allFeedingTroughFilled_; }

    std::string FarmId() const;
    int GridId() const { return _gridID; }
    const std::vector<engine::Ref<FeedingTrough>>& FeedingTroughs() const { return _feedingTroughs; }
    // The living animals, animal i bound to trough i.
    std::vector<AnimalBehaviour*> Animals() const;
    // One slot per spawned trough, in trough order; a slot reads as empty once its animal is gone.
    const std::vector<engine::Ref<AnimalBehaviour>>& AnimalSlots() const { return animals_; }
    game::NavigationTutorialTarget* NavigationTutorialTarget() const;
    game::AnimalType AnimalFarmType() const { return _animalType; }
    int FilledFeedingTroughCount() const;
    int HarvestableAnimalCount() const;
    bool AnimalsAllowedToEat() const;
    float CalorieMultiplier() const { return CalorieMultiplierActivated ? _calorieMultiplier : 1.0f; }
    void SetCalorieMultiplier(float multiplier) { _calorieMultiplier = multiplier; }
    AnimalFarmState* State() const { return _state.get(); }

    void SpawnAnimals(int count, std::vector<float> hungerValues, std::function<void()> callback);
    void ToggleResourceIndicator(bool toggle);
    void Dispose();

    // A region unlocked for a kind of animal (heard from the map once the game is initialised with the
    // regional multiplier switched on): the pen's own kind takes the multiplier.
    void OnRegionAnimalUnlocked(game::AnimalType type, float multiplier);
    // The journey's end: back to no multiplier.
    void ResetRegionMultiplier();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    void Initialize();
    void EmptinessCheck();
    void SubscribeTroughs();
    engine::Routine SpawnRoutine(int count, std::vector<float> hungerValues, std::function<void()> callback);
    void DestroyAnimals();
    void OnFeedingTroughFilled();
    void OnFeedingTroughEmptied();
    void OnAnimalReadyToHarvest(AnimalBehaviour* animal);
    void OnAnimalHarvested(AnimalBehaviour* animal);
    void OnGridsInitialized();
    void TakeRegionMultiplier();

    std::unique_ptr<AnimalFarmState> _state;
    std::vector<engine::Ref<AnimalBehaviour>> animals_;
    engine::Ref<game::NavigationTutorialTarget> _navigationTutorialTarget;
    engine::RoutineHandle spawnRoutine_;
    int _gridID = 0;
    bool _tutorialCompleted = false;
    bool _isGridsInitialized = false;
    bool _isPlayerInArea = false;
    bool troughsSubscribed_ = false;
    bool gridListening_ = false;
    bool regionListening_ = false;
    float _calorieMultiplier = 1.0f;
    // Bumped at every enable and disable, so a wait begun by an earlier enable does nothing.
    std::uint64_t enableGeneration_ = 0;
    engine::Event<AnimalFarmWorkingType, game::AnimalType> suggestedWorkChanged_;
    engine::Event<> allFeedingTroughFilled_;
};

}  // namespace game
