/*
 * Turns named stretches of play into uploaded totals of time and result. A start call puts a step
 * into the open dictionary; StopProgress takes it out, fixes its result and hands it to
 * SendProgress, which merges it into the finished dictionary and starts an upload. While an upload
 * runs, newly finished steps wait in a list, because a successful answer clears the finished
 * dictionary as a whole. Finished steps go to the preference store when an upload fails or comes
 * before the client is initialized, and the constructor reads them back. Callbacks that can
 * outlive the object test the alive token first.
 */
#include "backend/reporting/ZanGmPlayerProgress.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <limits>
#include <utility>

#include "backend/client/ZanGm.h"
#include "backend/net/ExtensionMethods.h"
#include "backend/net/JsonValueText.h"
#include "backend/net/ZanGmHelper.h"
#include "backend/net/ZanGmRequests.h"
#include "backend/reporting/detail/ClientLinks.h"
#include "engine/prefs/Prefs.h"
#include "foundation/scheduling/CoroutineController.h"

namespace ZantraGM {

using engine::Prefs;
using ZantraCoroutine::CoroutineController;
namespace rd = detail;

namespace {

constexpr const char* kLevelTooLow = "Level can NOT be lower than 1!";

// The return code as the answer check reads it: the member's text as a 32-bit integer, -1 when the
// member is missing or is no such integer.
int ReturnCode(const engine::Json& answer) {
    const auto it = answer.find("ServerReturnCode");
    if (it == answer.end() || it->is_null()) return -1;
    const std::string text = JsonValueText(*it);
    int code = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    // The number must use up the whole text: "12" gives 12, while "12a" stops at the "a" and gives
    // -1, as does a value beyond the int range. The caller treats -1 as a failure, so an
    // unreadable code never passes for acceptance.
    return error == std::errc() && end == text.data() + text.size() ? code : -1;
}

}  // namespace

ZanGmPlayerProgress::ZanGmPlayerProgress(bool persistentProgressEnabled)
    : _isPersistent(persistentProgressEnabled) {
    // The callbacks hold a raw this, so each also carries this weak token. It expires with the
    // object, and a late callback then does nothing.
    std::weak_ptr<Alive> alive = alive_;
    ZanGm::DoAfterInitialized([this, alive] {
        if (!alive.expired()) _isTrackProgressActive = ZanGm::GameSettings().trackProgress;
    });
    // These subscriptions refer to this object directly, so the destructor has to remove them with
    // the same arguments.
    rd::PauseStateChanged().Subscribe(this, &ZanGmPlayerProgress::OnPauseStateChanged);
    rd::FocusStateChanged().Subscribe(this, &ZanGmPlayerProgress::OnFocusStateChanged);

    if (Prefs::GetInt(GameStartKey, 0) != 1) StartProgress(std::string(GameStartStepName));
    if (Prefs::HasKey(PlayerProgressKey)) {
        ProgressDictionary stored;
        // Reading goes into a local dictionary first, so text that fails halfway cannot leave the
        // member partly filled.
        if (LoadDictionary(PlayerProgressKey, stored)) _finalizedPlayerProgressDictionary = std::move(stored);
        // After a failed read the dictionary is still empty, and SendProgress returns without
        // starting an upload.
        SendProgress();
    }
    // The stored dictionary replaces the current one, including a GameStart step opened just
    // above. Restored steps have stopped stopwatches and count again only after a resume, which a
    // repeated start also triggers.
    if (_isPersistent && Prefs::HasKey(NonFinalizedPlayerProgressKey)) {
        ProgressDictionary stored;
        if (LoadDictionary(NonFinalizedPlayerProgressKey, stored))
            _nonFinalizedProgressDictionary = std::move(stored);
    }
}

ZanGmPlayerProgress::~ZanGmPlayerProgress() {
    rd::PauseStateChanged().Unsubscribe(this, &ZanGmPlayerProgress::OnPauseStateChanged);
    rd::FocusStateChanged().Unsubscribe(this, &ZanGmPlayerProgress::OnFocusStateChanged);
    // Only the upload is stopped by key. A pending retry stays scheduled, but finds its token
    // expired.
    CoroutineController::StopCoroutine(std::string(SendCoroutineKey));
}

bool ZanGmPlayerProgress::LoadDictionary(std::string_view key, ProgressDictionary& dictionary) {
    const std::string text = Prefs::GetString(key);
    try {
        engine::JsonUtility::FromJsonOverwrite(text, dictionary);
        return true;
    } catch (const std::exception& e) {
        Log.Error(std::string("Stored progress \"") + std::string(key) + "\" could not be read: " + e.what());
        return false;
    }
}

std::string ZanGmPlayerProgress::LevelStepName(int level) {
    // Sixteen characters hold the longest int, eleven characters with its sign, plus the
    // terminator. Level 7 becomes "L007".
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", level);
    return std::string("L") + digits;
}

int ZanGmPlayerProgress::CurrentLevel() {
    return Prefs::GetInt(ProgressLevel, 1);
}

// --- start -------------------------------------------------------------------------------------------

void ZanGmPlayerProgress::CloseGameStart() {
    // The preference makes this a one-time step per install: once it is 1, the constructor opens
    // no GameStart step and later calls return here. StopProgress ignores the call if no such step
    // is open.
    if (Prefs::GetInt(GameStartKey, 0) == 1) return;
    Prefs::SetInt(GameStartKey, 1);
    StopProgress(std::string(GameStartStepName), 1);
}

// Names are unique among open steps. A second start under an open name drops the new step and
// keeps the old one with its time; in persistent mode it also resumes the old one, which gets a
// restored step running again.
void ZanGmPlayerProgress::AddToNonFinalized(const std::shared_ptr<PlayerProgress>& step) {
    std::shared_ptr<PlayerProgress> open;
    if (_nonFinalizedProgressDictionary.TryGetValue(step->stepName, open)) {
        if (_isPersistent && open) open->Resume();
        return;
    }
    _nonFinalizedProgressDictionary.Add(step->stepName, step);
}

void ZanGmPlayerProgress::StartProgress(const std::string& stepName) {
    if (stepName.empty()) {
        Log.Error("Progress can not be started, name is empty or null");
        return;
    }
    // Without this test, opening GameStart would set the preference to 1 before the step exists,
    // and the first level would no longer close it.
    if (stepName != GameStartStepName) CloseGameStart();
    AddToNonFinalized(std::make_shared<PlayerProgress>(stepName, 0.0f));
}

void ZanGmPlayerProgress::StartProgress() {
    StartProgress(CurrentLevel());
}

void ZanGmPlayerProgress::StartProgress(int level) {
    if (level <= 0) {
        Log.Error(kLevelTooLow);
        return;
    }
    StartProgress(LevelStepName(level));
}

void ZanGmPlayerProgress::StartProgressWithDuration(const std::string& stepName, float duration) {
    AddToNonFinalized(std::make_shared<PlayerProgress>(stepName, duration));
}

void ZanGmPlayerProgress::StartProgressWithDuration(float duration) {
    StartProgressWithDuration(CurrentLevel(), duration);
}

void ZanGmPlayerProgress::StartProgressWithDuration(int level, float duration) {
    if (level <= 0) {
        Log.Error(kLevelTooLow);
        return;
    }
    // The overload taking a name does not close GameStart, so it is done here, after the level has
    // passed the check.
    CloseGameStart();
    StartProgressWithDuration(LevelStepName(level), duration);
}

// --- pause and resume --------------------------------------------------------------------------------

void ZanGmPlayerProgress::PauseProgress(const std::string& stepName) {
    std::shared_ptr<PlayerProgress> open;
    if (_nonFinalizedProgressDictionary.TryGetValue(stepName, open) && open) open->Pause();
}

void ZanGmPlayerProgress::PauseProgress() {
    PauseProgress(CurrentLevel());
}

void ZanGmPlayerProgress::PauseProgress(int level) {
    if (level <= 0) return;
    PauseProgress(LevelStepName(level));
}

void ZanGmPlayerProgress::ResumeProgress(const std::string& stepName) {
    std::shared_ptr<PlayerProgress> open;
    if (_nonFinalizedProgressDictionary.TryGetValue(stepName, open) && open) open->Resume();
}

void ZanGmPlayerProgress::ResumeProgress() {
    ResumeProgress(CurrentLevel());
}

void ZanGmPlayerProgress::ResumeProgress(int level) {
    if (level <= 0) {
        Log.Error(kLevelTooLow);
        return;
    }
    ResumeProgress(LevelStepName(level));
}

// Pause and focus events lead to the same two methods with opposite flags: paused and unfocused
// stop the clocks, the other two start them.
void ZanGmPlayerProgress::OnPauseStateChanged(bool isPaused) {
    if (isPaused)
        PauseAllProgresses();
    else
        ResumeAllProgresses();
}

void ZanGmPlayerProgress::OnFocusStateChanged(bool isFocused) {
    if (isFocused)
        ResumeAllProgresses();
    else
        PauseAllProgresses();
}

void ZanGmPlayerProgress::PauseAllProgresses() {
    // The JSON form holds stepDuration but not the stopwatch, so the running time must be moved
    // there before saving. Each save rounds to whole seconds: with no preset, stretches of 12.4
    // and 7.3 seconds add up to 12 + 7 = 19.
    if (_isPersistent) {
        for (const auto& entry : _nonFinalizedProgressDictionary)
            if (entry.second) entry.second->SaveDuration();
        SaveNonFinalizedProgress();
    }
    for (const auto& entry : _nonFinalizedProgressDictionary)
        if (entry.second) entry.second->Pause();
}

void ZanGmPlayerProgress::ResumeAllProgresses() {
    for (const auto& entry : _nonFinalizedProgressDictionary)
        if (entry.second) entry.second->Resume();
}

// --- stop --------------------------------------------------------------------------------------------

void ZanGmPlayerProgress::StopProgress(const std::string& stepName, int status) {
    if (status < 0 || status > 2) {
        Log.Error(
            "Stop progress could not be initiated. Please send one of the following options as status "
            "parameter:\n"
            "- 0: Player failed the level.\n- 1: Player succeeded the level.\n"
            "- 2: Player failed the level, but still increase the player's level in GM.");
        return;
    }
    std::shared_ptr<PlayerProgress> step;
    // An unknown or already stopped step ends here, so a repeated stop neither uploads twice nor
    // raises the level again.
    if (!_nonFinalizedProgressDictionary.TryGetValue(stepName, step) || !step) return;
    // Status 2 is reported as a failure and differs only in raising the level below. Stopping L005
    // with 1 gives the key "L0051"; with 0 or 2 it gives "L0050". Status, count and duration must
    // be set before SendProgress, which builds the key and merges the numbers.
    step->status = status == 1 ? 1 : 0;
    step->stepCount = 1;
    step->SaveDuration();
    // Once removed, the same name can be started again as a fresh step while this one is being
    // uploaded.
    _nonFinalizedProgressDictionary.Remove(stepName);
    SendProgress(step);

    // GameStart has no capital L, so closing it with status 1 leaves the level alone. A level step
    // moves the stored level on by one, say from 5 to 6, and the limit check keeps the addition
    // from overflowing.
    if ((status == 1 || status == 2) && stepName.find('L') != std::string::npos) {
        const int level = CurrentLevel();
        if (level < std::numeric_limits<int>::max()) Prefs::SetInt(ProgressLevel, level + 1);
    }
}

void ZanGmPlayerProgress::StopProgress(int status) {
    StopProgress(CurrentLevel(), status);
}

void ZanGmPlayerProgress::StopProgress(int level, int status) {
    if (level <= 0) {
        Log.Error(kLevelTooLow);
        return;
    }
    StopProgress(LevelStepName(level), status);
}

// --- upload ------------------------------------------------------------------------------------------

void ZanGmPlayerProgress::AddToFinalized(const std::shared_ptr<PlayerProgress>& step) {
    const std::string key = step->Key();
    std::shared_ptr<PlayerProgress> stored;
    // Steps with the same name and result become one entry: two failures of 30 and 45 seconds give
    // stepCount 2 and stepDuration 75. The sums are made in 64 bits and clamped, so they stop at
    // the 32-bit limit instead of wrapping.
    if (_finalizedPlayerProgressDictionary.TryGetValue(key, stored) && stored) {
        const auto add = [](std::int32_t a, std::int32_t b) {
            const std::int64_t sum = std::int64_t{a} + b;
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(
                sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        };
        stored->stepCount = add(stored->stepCount, step->stepCount);
        stored->stepDuration = add(stored->stepDuration, step->stepDuration);
        return;
    }
    _finalizedPlayerProgressDictionary.Set(key, step);
}

void ZanGmPlayerProgress::SendProgress(const std::shared_ptr<PlayerProgress>& playerProgress) {
    if (!playerProgress) return;
    // The running upload works on text made earlier and clears the whole dictionary on success. A
    // step merged meanwhile would be cleared without having been sent, so it waits in the list
    // until the routine ends.
    if (!CoroutineController::IsCoroutineRunning(std::string(SendCoroutineKey))) {
        AddToFinalized(playerProgress);
        SendProgress();
    } else {
        _waitingToBeSentProgressList.push_back(playerProgress);
    }
}

void ZanGmPlayerProgress::SendProgress() {
    // The wrapper is reused, so pointers from the previous upload must go first. An empty list
    // stops here and sends no request.
    _playerProgressCollection.ProgressList.clear();
    for (const auto& entry : _finalizedPlayerProgressDictionary)
        if (entry.second) _playerProgressCollection.ProgressList.push_back(entry.second);
    if (_playerProgressCollection.ProgressList.empty()) return;
    SendProgress(engine::JsonUtility::ToJson(_playerProgressCollection));
}

void ZanGmPlayerProgress::SendProgress(const std::string& playerProgress) {
    CoroutineController::StartCoroutine(SendProgressRoutine(alive_, playerProgress),
                                        std::string(SendCoroutineKey), false);
}

// Cuts out the member text wherever it occurs, then drops the first and last character.
// {"ProgressList":[1,2]} becomes {[1,2]} and then [1,2]. Text with fewer than two characters left
// gives an empty body.
std::string ZanGmPlayerProgress::ToUploadBody(std::string_view playerProgress) {
    static constexpr std::string_view member = "\"ProgressList\":";
    std::string body;
    body.reserve(playerProgress.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t found = playerProgress.find(member, start);
        if (found == std::string_view::npos) {
            body.append(playerProgress.substr(start));
            break;
        }
        body.append(playerProgress.substr(start, found - start));
        start = found + member.size();
    }
    if (body.size() < 2) return {};
    return body.substr(1, body.size() - 2);
}

// The token and text are taken by value because the routine outlives the call that starts it;
// references could dangle after the wait.
engine::Routine ZanGmPlayerProgress::SendProgressRoutine(std::weak_ptr<Alive> alive,
                                                         std::string playerProgress) {
    if (alive.expired()) co_return;
    // This check must come before the tracking check: the tracking flag is false until the
    // settings are read after initialization, and testing it earlier would delete progress that
    // should be kept. Saving here keeps the steps if the game ends before then.
    if (!ZanGm::IsInitialized()) {
        ZanGm::DoAfterInitialized([this, alive] {
            if (!alive.expired()) SendProgress();
        });
        SaveProgress();
        co_return;
    }
    // With tracking off, everything gathered is dropped, open steps and stored copies included,
    // and nothing is sent.
    if (!_isTrackProgressActive) {
        _waitingToBeSentProgressList.clear();
        _nonFinalizedProgressDictionary.Clear();
        _finalizedPlayerProgressDictionary.Clear();
        DeleteProgress();
        co_return;
    }

    platform::HttpForm form = rd::CreateRequest();
    form.AddField("playerId", ZanGm::PlayerId());
    form.AddField("progress", ToUploadBody(playerProgress));
    auto request = rd::CreatePost(ZanGmRequests::UpdatePlayerProgress, form);
    engine::Wait done = ExtensionMethods::GetAwaiter(request);
    co_await std::move(done);
    // The object may have been destroyed during the wait, so no member may be touched before this
    // test.
    if (alive.expired()) co_return;

    // A failed answer keeps the steps for the retry. Beyond the answer's own failure marks (no JSON
    // object, return code -1), an HTTP status other than 200 is a failure too: an error page in JSON
    // must not count as the backend having accepted the steps.
    engine::Json answer;
    // The result of the call is not used; the parsed answer is judged by the checks below.
    ZanGmHelper::TryGetServerResult(request->Text(), answer);
    const bool failed = request->ResponseCode() != 200 || !answer.is_object() || ReturnCode(answer) == -1;
    if (failed) {
        SaveProgress();
        // The retry calls SendProgress without arguments, which builds the text anew from the
        // dictionary. It therefore also carries the waiting steps merged below.
        CoroutineController::DoAfterGivenTime(
            RetryInterval,
            [this, alive] {
                if (!alive.expired()) SendProgress();
            },
            std::string(RetryCoroutineKey), true, true);
    } else {
        _finalizedPlayerProgressDictionary.Clear();
        DeleteProgress();
    }

    // Waiting steps are merged only after the success branch has cleared the dictionary; merged
    // earlier, they would be lost with it.
    for (const auto& waiting : _waitingToBeSentProgressList) AddToFinalized(waiting);
    _waitingToBeSentProgressList.clear();
    // This routine is still running under the send key, so the next upload is put off until after
    // a fixed update. After a failure the timed retry does this work instead.
    if (!failed && _finalizedPlayerProgressDictionary.Count() > 0) {
        CoroutineController::DoAfterFixedUpdate([this, alive] {
            if (!alive.expired()) SendProgress();
        });
    }
}

// --- storage -----------------------------------------------------------------------------------------

void ZanGmPlayerProgress::SaveProgress() {
    Prefs::SetString(PlayerProgressKey, engine::JsonUtility::ToJson(_finalizedPlayerProgressDictionary));
}

void ZanGmPlayerProgress::SaveNonFinalizedProgress() {
    Prefs::SetString(NonFinalizedPlayerProgressKey,
                     engine::JsonUtility::ToJson(_nonFinalizedProgressDictionary));
}

void ZanGmPlayerProgress::DeleteProgress() {
    if (Prefs::HasKey(PlayerProgressKey)) Prefs::DeleteKey(PlayerProgressKey);
    // Open steps in memory are not affected by this; in persistent mode the next pause writes them
    // again.
    if (_isPersistent && Prefs::HasKey(NonFinalizedPlayerProgressKey))
        Prefs::DeleteKey(NonFinalizedPlayerProgressKey);
}

}  // namespace ZantraGM
