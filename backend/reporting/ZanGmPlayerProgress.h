#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/reporting/PlayerProgress.h"
#include "engine/json/JsonUtility.h"
#include "engine/routine/Routine.h"
#include "foundation/collections/SerializableDictionary.h"
#include "foundation/log/ZanLog.h"

namespace ZantraGM {

// Tells the backend how long the player spends in each step of the game and whether it ended in
// success: "GameStart" for the first stretch of a new install and "L" + the level for each level.
// Finished steps are merged per name and result, kept in the preference store until the backend has
// accepted them, and uploaded as one JSON array to "/updatePlayerProgress". The level of the current
// step is kept in a preference of its own, so level steps are named without help from the game.
class ZanGmPlayerProgress {
  public:
    // The upload wrapper, {"ProgressList":[...]}; one instance is reused for every upload.
    struct PlayerProgressCollection {
        std::vector<std::shared_ptr<PlayerProgress>> ProgressList;

        static auto JsonFields() {
            return std::make_tuple(engine::Field("ProgressList", &PlayerProgressCollection::ProgressList));
        }
    };
    using ProgressDictionary =
        ZantraUtils::SerializableDictionary::SerializableDictionary<std::string,
                                                                    std::shared_ptr<PlayerProgress>>;

    static constexpr std::string_view PlayerProgressKey = "gmPlayerProgress";
    static constexpr std::string_view NonFinalizedPlayerProgressKey = "gmNonFinalizedPlayerProgress";
    static constexpr std::string_view GameStartKey = "gmProgressGameStart";
    static constexpr std::string_view ProgressLevel = "gmProgressLevel";
    static constexpr std::string_view SendCoroutineKey = "gmSendProgress";
    static constexpr std::string_view RetryCoroutineKey = "gmRetrySendProgress";
    static constexpr float RetryInterval = 10.0f;
    static constexpr std::string_view GameStartStepName = "GameStart";

    // Open steps survive restarts when persistent.
    explicit ZanGmPlayerProgress(bool persistentProgressEnabled);
    ~ZanGmPlayerProgress();
    ZanGmPlayerProgress(const ZanGmPlayerProgress&) = delete;
    ZanGmPlayerProgress& operator=(const ZanGmPlayerProgress&) = delete;

    // "L" + the level with at least three digits: L005, L042, L1234.
    static std::string LevelStepName(int level);

    void StartProgress(const std::string& stepName);
    // The step of the stored level.
    void StartProgress();
    void StartProgress(int level);
    void StartProgressWithDuration(const std::string& stepName, float duration);
    void StartProgressWithDuration(float duration);
    void StartProgressWithDuration(int level, float duration);

    void PauseProgress(const std::string& stepName);
    void PauseProgress();
    void PauseProgress(int level);
    void ResumeProgress(const std::string& stepName);
    void ResumeProgress();
    void ResumeProgress(int level);

    // status 0 failed, 1 succeeded, 2 failed but the level counts as passed.
    void StopProgress(const std::string& stepName, int status);
    void StopProgress(int status);
    void StopProgress(int level, int status);

    // Uploads every finished step.
    void SendProgress();
    // Queues one finished step.
    void SendProgress(const std::shared_ptr<PlayerProgress>& playerProgress);
    // Starts the upload of the wrapper text under "gmSendProgress".
    void SendProgress(const std::string& playerProgress);

    void OnPauseStateChanged(bool isPaused);
    void OnFocusStateChanged(bool isFocused);

    // The stored level whose step is current (1 at first).
    static int CurrentLevel();

    const ProgressDictionary& NonFinalizedProgress() const { return _nonFinalizedProgressDictionary; }
    const ProgressDictionary& FinalizedProgress() const { return _finalizedPlayerProgressDictionary; }
    const std::vector<std::shared_ptr<PlayerProgress>>& WaitingToBeSentProgress() const {
        return _waitingToBeSentProgressList;
    }
    bool IsTrackProgressActive() const { return _isTrackProgressActive; }
    bool IsPersistent() const { return _isPersistent; }

    // The upload body: the wrapper text without its member name and outer braces, a bare array.
    static std::string ToUploadBody(std::string_view playerProgress);

  private:
    struct Alive {};

    engine::Routine SendProgressRoutine(std::weak_ptr<Alive> alive, std::string playerProgress);
    void AddToFinalized(const std::shared_ptr<PlayerProgress>& step);
    void AddToNonFinalized(const std::shared_ptr<PlayerProgress>& step);
    void CloseGameStart();
    void PauseAllProgresses();
    void ResumeAllProgresses();
    void SaveProgress();
    void SaveNonFinalizedProgress();
    void DeleteProgress();
    bool LoadDictionary(std::string_view key, ProgressDictionary& dictionary);

    ZantraLog::ZanLog Log{"ZanGm", ZantraLog::DebugLevels::Debug};
    PlayerProgressCollection _playerProgressCollection;
    bool _isPersistent = false;
    bool _isTrackProgressActive = false;
    ProgressDictionary _nonFinalizedProgressDictionary;
    ProgressDictionary _finalizedPlayerProgressDictionary;
    std::vector<std::shared_ptr<PlayerProgress>> _waitingToBeSentProgressList;
    std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
};

}  // namespace ZantraGM
