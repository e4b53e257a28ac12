/*
 * Binds a pen to its saved record. On construction the base class obtains the record, and its two
 * arrays are checked against the trough count before the pen reads them. Later, SetCurrentData
 * copies the live pen back into it.
 */
#include "game/activities/pens/AnimalFarmState.h"

#include "engine/core/Log.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/world/animals/AnimalBehaviour.h"
#include "game/world/animals/FeedingTrough.h"

namespace game {

namespace {

// Initialize in the pen applies the same 0.05 limit when it is enabled again; the two have to
// agree.
constexpr float kFedHunger = 0.05f;

}  // namespace

AnimalFarmState::AnimalFarmState(AnimalFarmBehaviour& farm) : _animalFarm(farm) {
    // Called in the body, once _animalFarm is bound, so virtual calls made from it reach this
    // class's overrides.
    Initialize();
    const std::size_t troughs = _animalFarm.FeedingTroughs().size();
    // Both sizes must match: 2 ratios for 3 troughs discard the hunger values as well.
    if (_jobStateData->FeedingTroughFillRatios.size() == troughs &&
        _jobStateData->AnimalHungerValues.size() == troughs)
        return;
    engine::Log::Warning("[AnimalFarmBehaviour] The saved record \"" + Id() + "\" has " +
                         std::to_string(_jobStateData->FeedingTroughFillRatios.size()) + " fill ratios and " +
                         std::to_string(_jobStateData->AnimalHungerValues.size()) + " hunger values for " +
                         std::to_string(troughs) + " troughs; the pen starts from a new record");
    _jobStateData = CreateDefaultStateData();
    if (GameStatePersistencyController* controller = GameStatePersistencyController::Instance())
        controller->SaveState(*this);
}

std::string AnimalFarmState::Id() const {
    return _animalFarm.FarmId();
}

std::shared_ptr<AnimalFarmStateData> AnimalFarmState::CreateDefaultStateData() {
    return std::make_shared<AnimalFarmStateData>(Id(), _animalFarm.FeedingTroughs().size());
}

void AnimalFarmState::SetCurrentData(AnimalFarmStateData& stateData) {
    const auto& troughs = _animalFarm.FeedingTroughs();
    // Resizing keeps existing entries, so a slot without an animal, as during a respawn, retains
    // its last stored hunger.
    stateData.FeedingTroughFillRatios.resize(troughs.size(), 0.0f);
    stateData.AnimalHungerValues.resize(troughs.size(), 0.0f);
    for (std::size_t i = 0; i < troughs.size(); ++i)
        if (const FeedingTrough* trough = troughs[i].Get())
            stateData.FeedingTroughFillRatios[i] = trough->FoodAmount;
    const auto& animals = _animalFarm.AnimalSlots();
    for (std::size_t i = 0; i < animals.size() && i < troughs.size(); ++i)
        if (const AnimalBehaviour* animal = animals[i].Get())
            stateData.AnimalHungerValues[i] = animal->Hunger() > kFedHunger ? 1.0f : 0.0f;
}

}  // namespace game
