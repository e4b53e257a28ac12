#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/client/ZanGm.h"
#include "backend/core/ZanGmGameSettings.h"
#include "backend/tuning/ZanGmFpsSampler.h"
#include "engine/core/Event.h"
#include "engine/json/JsonUtility.h"
#include "engine/routine/Routine.h"
#include "foundation/log/ZanLog.h"

namespace ZantraGM {

// Picks a quality level from 1 to 10 for the device and applies it: the engine's frame rate is capped at
// the target, vertical sync goes off and QualitySettingsApplied tells the backend controller, which
// renders at (level + 8) / 18 of the display's resolution. The level is, by preference, one stored by an
// earlier completed tuning, the one the server sends with the handshake's answer, or one computed from
// a quick measurement of the frame rate. The game may go on with a stepwise tuning (TakeSnapshot and
// ApplyResult) that ends in a final level, stored for later starts and reported to the backend.
//
// It runs only when the server's game settings switch it on and the device's own switch
// ("LiveTuneEnabled") does not turn it off. Everything runs on the main thread.
class ZanGmLiveTune {
  public:
    // Where the final level came from.
    enum class LiveTuneSource { None = 0, Remote = 1, Runtime = 2 };

    // Readings per second of a snapshot.
    static constexpr int SampleRate = 10;
    // The level's key in the handshake's answer and in the preference store.
    static constexpr std::string_view QualitySettingKey = "qualitySetting";
    // The device's own switch in the preference store (1 on, 0 off).
    static constexpr std::string_view LiveTuneEnabledKey = "LiveTuneEnabled";

    static constexpr int MinQualitySetting = 1;
    static constexpr int MaxQualitySetting = 10;

    // Registers the start-up step to run once the handshake has succeeded.
    ZanGmLiveTune();
    virtual ~ZanGmLiveTune() = default;
    ZanGmLiveTune(const ZanGmLiveTune&) = delete;
    ZanGmLiveTune& operator=(const ZanGmLiveTune&) = delete;

    // Raised with the level each time one is applied.
    engine::Event<int>& QualitySettingsApplied() { return _qualitySettingsApplied; }
    // Raised with the level, the final frame rate and the source when a final level is set.
    engine::Event<int, int, LiveTuneSource>& TuningCompleted() { return _tuningCompleted; }

    // A quick measurement came out above 75 % of the target frame rate, so no level was applied.
    bool IsTuningAborted() const { return _isTuningAborted; }
    // A final level is set, or a stored level was applied.
    bool IsTuningCompleted() const { return _isTuningCompleted; }

    // The device's switch (read from the preference store once) and the server's switch together. A
    // device that never stored a switch counts as on.
    bool IsLiveTuneEnabled();
    void SetIsLiveTuneEnabled(bool value);

    // The display's resolution when tuning began.
    int InitialWidth() const { return _initialWidth; }
    int InitialHeight() const { return _initialHeight; }

    // The stored level, else the server's level, else a quick measurement.
    void LoadConfig();
    // Applies the stored level; false when none is stored (missing or negative).
    bool ApplyLocalConfig();
    // Applies the answer's "qualitySetting"; false when it has none or it is not a whole 32-bit number
    // (logged).
    bool ApplyRemoteConfig(const engine::Json& parameters);
    bool ApplyConfig(int qualitySetting);

    // Enabled, not completed and no snapshot waiting to be judged.
    bool CanBeTuned();
    // Measures for about 2 s and applies the level that frame rate suggests, unless the device already
    // reaches more than 75 % of the target (then IsTuningAborted and nothing is applied).
    void QuickTune();
    // Measures for `duration` seconds and keeps the result for ApplyResult (run at once when
    // applyOnCompleted).
    void TakeSnapshot(int duration, bool applyOnCompleted);
    // Judges the last snapshot against the one before: steps the level up or down, or makes it final.
    void ApplyResult();
    // Frame rates of 0 or below are refused and logged.
    void SetTargetFPS(int fps);

    // averageFps * 9 / targetFps + 1 in single precision, rounded half to even, clamped to 1..10. A target
    // of 0 or below (no rate to compare with) gives the lowest level.
    static int CalculateQualitySetting(float averageFps, float targetFps);

    // Applies the level (clamped to 1..10). A level measured before is not measured again: the level with
    // the best recorded frame rate is applied instead and made final.
    virtual void SetQualitySetting(int qualitySetting);
    void ApplyQualitySetting(int qualitySetting);
    // Completes the tuning with the level: stores it, caps the frame rate at the last measurement,
    // reports it to the backend and raises TuningCompleted.
    void SetFinalQualitySetting(int qualitySetting);
    // Posts the report to the backend's "/performance" (once the handshake is done). A report started
    // while one is in flight is dropped.
    void ReportPerformance(int qualitySetting, int initialFps, int finalFps);
    // Keeps the first measured average of each level.
    void RecordSample(int qualitySetting, float averageFps);

    // Read-only views of the tuning state, for the game's diagnostics.
    LiveTuneSource Source() const { return _source; }
    int ReceivedQualitySetting() const { return _receivedQualitySetting; }
    int TargetFps() const { return _targetFps; }
    const std::vector<std::pair<int, float>>& PreviousSamples() const { return _previousSamples; }
    int InitialFps() const { return _initialFps; }
    float FpsOnPreviousSnapshot() const { return _fpsOnPreviousSnapshot; }
    float FpsOnLastSnapshot() const { return _fpsOnlastSnapshot; }
    bool IsWaitingForApplyResult() const { return _waitingForApplyResult; }
    bool IsConfigApplied() const { return _isConfigApplied; }
    int PreviousQualitySetting() const { return _previousQualitySetting; }
    int CurrentQualitySetting() const { return _currentQualitySetting; }
    ZanGmFpsSampler& FpsSampler() { return _fpsSampler; }

    const ZantraLog::ZanLog& Log() const { return Log_; }

  private:
    struct Alive {};

    // The start-up step, once the handshake has succeeded.
    void OnZanGmInitialized(const ZanGm::Parameters& parameters, const ZanGmGameSettings& gameSettings);
    engine::Routine ReportPerformanceRoutine(std::weak_ptr<Alive> alive, int qualitySetting, int initialFps,
                                             int finalFps);
    void OnSnapshotTaken(float averageFps, bool applyOnCompleted);
    void OnQuickTuneSampled(float averageFps);

    engine::Event<int> _qualitySettingsApplied;
    bool _isTuningAborted = false;
    bool _isTuningCompleted = false;
    engine::Event<int, int, LiveTuneSource> _tuningCompleted;
    int _isLiveTuneEnabled = -1;
    bool _isLiveTuneEnabledFromGameSettings = false;
    LiveTuneSource _source = LiveTuneSource::None;
    int _receivedQualitySetting = 0;
    int _targetFps = 60;
    // In the order the levels were first measured.
    std::vector<std::pair<int, float>> _previousSamples;
    ZanGmFpsSampler _fpsSampler;
    int _initialWidth = 0;
    int _initialHeight = 0;
    int _initialFps = -1;
    float _fpsOnPreviousSnapshot = -1.0f;
    float _fpsOnlastSnapshot = -1.0f;
    bool _waitingForApplyResult = false;
    bool _isConfigApplied = false;
    int _previousQualitySetting = 10;
    int _currentQualitySetting = 10;
    int _minInitialFpsLimit = 20;
    ZantraLog::ZanLog Log_{"ZanGmLiveTune", ZantraLog::DebugLevels::Debug};
    std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
};

}  // namespace ZantraGM
