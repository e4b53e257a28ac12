#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/json/JsonUtility.h"
#include "engine/prefs/Prefs.h"
#include "foundation/helpers/SingletonBehaviour.h"
#include "game/core/jobs/IJobState.h"
#include "game/core/jobs/JobStateData.h"

namespace game {

// Stores job-state records as JSON text in the preference store, one entry per job under the record's
// Id, and tells every holder when to save: when the application pauses and when it loses focus.
class GameStatePersistencyController
    : public ZantraUtils::SingletonBehaviour<GameStatePersistencyController> {
  public:
    // Raised on a pause with status true and on a focus loss; nothing on resuming, regaining focus or
    // quitting.
    static engine::Event<>& SavingRequired();

    void SaveState(IJobState& jobState);
    void SaveStateData(const std::string& id, JobStateData& data);

    // The record stored under the id, or none when there is no entry. An entry that is not the JSON form
    // of a T is logged and reads as none too, so that the job starts afresh instead of failing to load.
    template <class T>
    std::shared_ptr<T> LoadStateData(const std::string& id) {
        const std::string text = engine::Prefs::GetString(id);
        if (text.empty()) return nullptr;
        try {
            return engine::JsonUtility::FromJsonShared<T>(text);
        } catch (const engine::JsonFormError& e) {
            engine::Log::Warning("[GameStatePersistencyController] The saved job state \"" + id +
                                 "\" cannot be read and is replaced by a new one: " + e.what());
            return nullptr;
        }
    }

    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationFocus(bool hasFocus) override;

  protected:
    void OnAwake() override {}
};

}  // namespace game
