#pragma once

#include <concepts>
#include <memory>
#include <string>

#include "game/core/jobs/GameStatePersistencyController.h"
#include "game/core/jobs/IJobState.h"
#include "game/core/jobs/JobStateData.h"

namespace game {

// Holds one job's saved record: loads it (or creates and stores a default one at once), refreshes it from
// the live job and stores it whenever the game asks for saving. A concrete holder sets the job it
// describes and then calls Initialize() from its constructor.
//
// The holder stays subscribed to SavingRequired for as long as it lives; its destructor unsubscribes, so
// that a raise after its job is gone never reaches it.
template <class T>
requires std::derived_from<T, JobStateData>
class BaseJobState : public IJobState {
  public:
    BaseJobState() = default;
    BaseJobState(const BaseJobState&) = delete;
    BaseJobState& operator=(const BaseJobState&) = delete;
    ~BaseJobState() override {
        *_alive = false;
        if (_subscribed) GameStatePersistencyController::SavingRequired().Unsubscribe(_onSavingRequired);
    }

    std::shared_ptr<JobStateData> ExtractStateData() override { return _jobStateData; }
    const std::shared_ptr<T>& StateData() const { return _jobStateData; }

    // Without a persistency controller in the scene (its absence is logged) the job runs on a default
    // record that is not stored.
    void LoadState() {
        GameStatePersistencyController* controller = GameStatePersistencyController::Instance();
        _jobStateData = controller ? controller->template LoadStateData<T>(Id()) : nullptr;
        if (!_jobStateData) {
            _jobStateData = CreateDefaultStateData();
            SaveState();
        }
    }

    void SaveState() {
        if (_jobStateData) SetCurrentData(*_jobStateData);
        if (GameStatePersistencyController* controller = GameStatePersistencyController::Instance())
            controller->SaveState(*this);
    }

    void Initialize() {
        LoadState();
        if (_subscribed) return;
        // A raise already under way when the holder goes still holds this handler: the flag keeps it away.
        _onSavingRequired = engine::Delegate<>::Wrap([this, alive = _alive] {
            if (*alive) OnSavingRequired();
        });
        GameStatePersistencyController::SavingRequired().Subscribe(_onSavingRequired);
        _subscribed = true;
    }

    void OnSavingRequired() { SaveState(); }

  protected:
    // A fresh record, with its Id set, for a job that was never saved.
    virtual std::shared_ptr<T> CreateDefaultStateData() = 0;
    // Copies the live job's state into the record.
    virtual void SetCurrentData(T& stateData) = 0;

    std::shared_ptr<T> _jobStateData;

  private:
    engine::Delegate<> _onSavingRequired;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _subscribed = false;
};

}  // namespace game
