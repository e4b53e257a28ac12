/*
 * Writes job records to the preference store and raises the shared saving event when the
 * application pauses or loses focus; the holders subscribed to it then call SaveState with their
 * own record.
 */
#include "game/core/jobs/GameStatePersistencyController.h"

#include "engine/core/ProcessState.h"

namespace game {

namespace {
engine::Event<>& SavingRequiredEvent() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}
}  // namespace

engine::Event<>& GameStatePersistencyController::SavingRequired() {
    return SavingRequiredEvent();
}

void GameStatePersistencyController::SaveState(IJobState& jobState) {
    std::shared_ptr<JobStateData> data = jobState.ExtractStateData();
    if (!data) return;
    // The record's own Id is the key, so it must equal the Id that the holder loads with.
    SaveStateData(data->Id, *data);
}

void GameStatePersistencyController::SaveStateData(const std::string& id, JobStateData& data) {
    engine::Prefs::SetString(id, data.ToJsonValue().dump());
}

void GameStatePersistencyController::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) SavingRequired().Raise();
}

void GameStatePersistencyController::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) SavingRequired().Raise();
}

}  // namespace game
