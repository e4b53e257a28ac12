/*
 * Drives the tuning as a small state machine around the current level, the previous level and the
 * last two snapshot rates. Start-up takes a stored level, then a server level, then a quick
 * measurement. Later snapshots each produce a result that must be judged before another can be
 * taken, and judging moves the level or ends the tuning. Level changes pass through
 * SetQualitySetting, which also detects a return to a measured level and finishes there. Deferred
 * callbacks hold a weak token and do nothing once the tuner is gone.
 */
#include "backend/tuning/ZanGmLiveTune.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "backend/identity/ZanGmConfig.h"
#include "backend/net/ExtensionMethods.h"
#include "backend/net/JsonValueText.h"
#include "backend/net/ZanGmHelper.h"
#include "backend/net/ZanGmRequests.h"
#include "engine/display/Display.h"
#include "engine/display/QualitySettings.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/scheduling/CoroutineController.h"

namespace ZantraGM {
namespace {

using ZantraCoroutine::CoroutineController;

// Readings and rate of the quick tune: about 2 s.
constexpr int kQuickTuneSampleCount = 30;
constexpr int kQuickTuneSampleRate = 15;
// A measurement above this share of the target needs no lower level.
constexpr float kAbortRatio = 0.75f;

// Frame rates are whole numbers when they cap the engine or go into a report.
int Truncate(float fps) {
    return engine::Mathf::SaturatingToInt(static_cast<double>(fps));
}

// An answer text in a log line stays short, so a large answer cannot flood the log (or the crash
// reporter that mirrors it). Cut at a UTF-8 character boundary.
std::string Bounded(const std::string& text) {
    if (text.size() <= ZanGmHelper::MaxLoggedTextBytes) return text;
    std::size_t cut = ZanGmHelper::MaxLoggedTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

}  // namespace

ZanGmLiveTune::ZanGmLiveTune() {
    // The callback may run after the tuner is destroyed. The token expires with the tuner, so it
    // is tested before any member is used.
    std::weak_ptr<Alive> alive = alive_;
    ZanGm::DoAfterInitialized(
        [this, alive](const ZanGm::Parameters& parameters, const ZanGmGameSettings& settings) {
            if (alive.expired()) return;
            OnZanGmInitialized(parameters, settings);
        });
}

bool ZanGmLiveTune::IsLiveTuneEnabled() {
    // -1 means the preference has not been read yet. A missing entry is remembered as on without
    // being written to the store, and a stored value other than 1 counts as off.
    if (_isLiveTuneEnabled == -1) {
        if (!engine::Prefs::Store().HasKey(LiveTuneEnabledKey)) {
            _isLiveTuneEnabled = 1;
            return _isLiveTuneEnabledFromGameSettings;
        }
        _isLiveTuneEnabled = engine::Prefs::GetInt(LiveTuneEnabledKey);
    }
    return _isLiveTuneEnabled == 1 && _isLiveTuneEnabledFromGameSettings;
}

void ZanGmLiveTune::SetIsLiveTuneEnabled(bool value) {
    _isLiveTuneEnabled = value ? 1 : 0;
    // The cached value and the store change together, because the store is not read again once the
    // cache is filled. This neither starts nor stops a measurement by itself; the switch is
    // consulted at the next check.
    engine::Prefs::SetInt(LiveTuneEnabledKey, _isLiveTuneEnabled);
}

void ZanGmLiveTune::OnZanGmInitialized(const ZanGm::Parameters&, const ZanGmGameSettings& gameSettings) {
    // Must be set before the check below, which combines it with the device's switch and would
    // otherwise see the initial false.
    _isLiveTuneEnabledFromGameSettings = gameSettings.liveTuneEnabled;
    if (!IsLiveTuneEnabled()) return;
    // Taken before any level is applied in this start-up step, since applying one can change the
    // rendering resolution.
    const engine::Resolution resolution = engine::Display::CurrentResolution();
    _initialWidth = resolution.Width;
    _initialHeight = resolution.Height;
    _source = LiveTuneSource::None;
    std::weak_ptr<Alive> alive = alive_;
    CoroutineController::DoAfterFixedUpdate([this, alive] {
        if (alive.expired()) return;
        LoadConfig();
    });
}

void ZanGmLiveTune::LoadConfig() {
    _isConfigApplied = ApplyLocalConfig();
    if (_isConfigApplied) return;
    // Without a connection no server level can be expected, so the device measures itself at once
    // instead of waiting for the handshake.
    if (!ZantraUtils::InternetConnectionController::HasConnection()) {
        QuickTune();
        return;
    }
    std::weak_ptr<Alive> alive = alive_;
    ZanGm::DoAfterInitialized([this, alive](const ZanGm::Parameters& parameters, const ZanGmGameSettings&) {
        if (alive.expired()) return;
        _isConfigApplied = ApplyRemoteConfig(parameters);
        if (!_isConfigApplied) QuickTune();
    });
}

bool ZanGmLiveTune::ApplyLocalConfig() {
    if (!engine::Prefs::Store().HasKey(QualitySettingKey)) return false;
    // An entry of another type reads as the default, which counts as none stored.
    const int stored = engine::Prefs::GetInt(QualitySettingKey, -1);
    if (stored < 0) return false;
    // Remembered so that a final level can later be compared with the one received. Completion is
    // set before the level is applied, so CanBeTuned already refuses new measurements while the
    // event handlers run.
    _receivedQualitySetting = stored;
    _isTuningCompleted = true;
    SetQualitySetting(stored);
    return true;
}

bool ZanGmLiveTune::ApplyRemoteConfig(const engine::Json& parameters) {
    if (!parameters.is_object()) return false;
    const auto entry = parameters.find(std::string(QualitySettingKey));
    if (entry == parameters.end()) return false;
    std::int32_t level = 0;
    bool parsed = false;
    try {
        // The value is parsed from its text with the invariant culture, so the device's language
        // cannot change the outcome. Range is not checked here; SetQualitySetting clamps the level
        // it applies.
        parsed =
            engine::NumberFormat::TryParseInt32(JsonValueText(*entry), level, engine::Culture::Invariant());
    } catch (const std::invalid_argument&) {
        parsed = false;  // null has no text
    }
    if (!parsed) {
        Log_.Error("Server returned MALFORMED QualitySetting");
        return false;
    }
    _source = LiveTuneSource::Remote;
    _receivedQualitySetting = level;
    SetQualitySetting(level);
    return true;
}

bool ZanGmLiveTune::ApplyConfig(int qualitySetting) {
    SetQualitySetting(qualitySetting);
    return true;
}

bool ZanGmLiveTune::CanBeTuned() {
    // The last condition keeps snapshots and judgements in pairs: a new measurement is refused
    // until ApplyResult has consumed the previous one. An aborted quick tune does not block later
    // snapshots.
    return IsLiveTuneEnabled() && !_isTuningCompleted && !_waitingForApplyResult;
}

void ZanGmLiveTune::QuickTune() {
    if (!CanBeTuned()) return;
    std::weak_ptr<Alive> alive = alive_;
    _fpsSampler.TakeSample(kQuickTuneSampleCount, kQuickTuneSampleRate, [this, alive](float averageFps) {
        if (alive.expired()) return;
        OnQuickTuneSampled(averageFps);
    });
}

void ZanGmLiveTune::OnQuickTuneSampled(float averageFps) {
    // Recorded under the level that was active while measuring, so it has to happen before
    // SetQualitySetting changes that level.
    RecordSample(_currentQualitySetting, averageFps);
    // The comparison is strict: 45 fps against a target of 60 is exactly 0.75 and is still tuned,
    // to 45 * 9 / 60 + 1 = 7.75, rounded to level 8. At 46 fps the level stays as it is.
    if (averageFps / static_cast<float>(_targetFps) > kAbortRatio) {
        _isTuningAborted = true;
        return;
    }
    _initialFps = Truncate(averageFps);
    SetQualitySetting(CalculateQualitySetting(averageFps, static_cast<float>(_targetFps)));
}

void ZanGmLiveTune::TakeSnapshot(int duration, bool applyOnCompleted) {
    if (!CanBeTuned()) return;
    // The upper limit keeps the multiplication by SampleRate below within an int.
    if (duration < 1 || duration > std::numeric_limits<int>::max() / SampleRate) {
        Log_.Error("A snapshot of " + std::to_string(duration) + " s cannot be taken.");
        return;
    }
    std::weak_ptr<Alive> alive = alive_;
    _fpsSampler.TakeSample(duration * SampleRate, SampleRate,
                           [this, alive, applyOnCompleted](float averageFps) {
                               if (alive.expired()) return;
                               OnSnapshotTaken(averageFps, applyOnCompleted);
                           });
}

void ZanGmLiveTune::OnSnapshotTaken(float averageFps, bool applyOnCompleted) {
    RecordSample(_currentQualitySetting, averageFps);
    // No abort here: the step rule judges fast snapshots itself (it steps up above 90 % of the target), and
    // the first snapshot after a server level is the baseline whatever it measures.
    if (!(_fpsOnlastSnapshot > 0.0f) && _initialFps == -1) _initialFps = Truncate(averageFps);
    // The last rate moves to the previous slot before it is overwritten; ApplyResult needs both to
    // see what the latest level change did. Both start at -1, which means no snapshot yet.
    _fpsOnPreviousSnapshot = _fpsOnlastSnapshot;
    _fpsOnlastSnapshot = averageFps;
    _waitingForApplyResult = true;
    if (applyOnCompleted) ApplyResult();
}

void ZanGmLiveTune::ApplyResult() {
    if (_isTuningCompleted || !_waitingForApplyResult) return;
    // After a stored or server level, the first snapshot has nothing to be compared with and
    // serves only as the baseline. Clearing the flag lets the next snapshot be taken.
    if (_isConfigApplied && _fpsOnPreviousSnapshot < 0.0f) {
        _waitingForApplyResult = false;
        return;
    }
    _waitingForApplyResult = false;
    const float last = _fpsOnlastSnapshot;
    const float before = _fpsOnPreviousSnapshot;

    // A very slow device gets a target it can reach: at 20 fps or less, or at 40 or less on levels
    // up to 5, the target is halved, for example from 60 to 30. The lowered target stays in force,
    // and a later slow result can halve it again.
    if (last <= static_cast<float>(_minInitialFpsLimit) ||
        (_currentQualitySetting <= 5 && last <= static_cast<float>(2 * _minInitialFpsLimit))) {
        // Never down to 0: the ratios below divide by the target.
        _targetFps = std::max(1, _targetFps / 2);
    }

    const float ratio = last / static_cast<float>(_targetFps);
    const float change = (last - before) / static_cast<float>(_targetFps);
    // The midpoint is the next candidate in a search between two levels: 10 and 6 give 8. For
    // neighbours rounding can return the current level, as 8 and 7 give 7.5 and then 8, so the
    // callers below move one level instead.
    const int mid = engine::Mathf::RoundToInt(
        static_cast<float>(_currentQualitySetting + _previousQualitySetting) * 0.5f);

    // Fast enough. A higher level is tried only if the last change gained more than 30 % of the
    // target and the rate is above 95 % of it: going from 35 to 58 fps at target 60 gives 0.38 and
    // 0.97. With levels 10 and then 4, the next one is 7. Otherwise the current level is final.
    if (ratio > 0.9f) {
        if (before >= 0.0f && change > 0.3 && ratio > 0.95) {
            SetQualitySetting(mid == _currentQualitySetting ? _currentQualitySetting + 1 : mid);
            return;
        }
        SetFinalQualitySetting(_currentQualitySetting);
        return;
    }

    // Still too slow, but the last level change moved the rate by less than 5 % of the target, so
    // further steps promise little and the search ends here.
    if (std::abs(change) < 0.05) {
        SetFinalQualitySetting(_currentQualitySetting);
    } else if (change < -0.2) {
        SetQualitySetting(mid == _currentQualitySetting ? _currentQualitySetting - 1 : mid);
    } else if (change < -0.05) {
        SetQualitySetting(_previousQualitySetting);
        SetFinalQualitySetting(_currentQualitySetting);
    } else {
        // At least one step down is guaranteed even when the formula suggests a higher level. At
        // level 10, 30 fps of 60 suggests 6, which is used; at level 5, 50 fps of 60 suggests 8,
        // so 4 is used.
        SetQualitySetting(std::min(CalculateQualitySetting(last, static_cast<float>(_targetFps)),
                                   _currentQualitySetting - 1));
    }
}

void ZanGmLiveTune::SetTargetFPS(int fps) {
    // Zero must be kept out because the target is a divisor in the judgements. A valid value is
    // only stored here and reaches the engine when a level is next applied.
    if (fps <= 0) {
        Log_.Error("Target frame rate " + std::to_string(fps) + " is not valid; it stays " +
                   std::to_string(_targetFps) + ".");
        return;
    }
    _targetFps = fps;
}

int ZanGmLiveTune::CalculateQualitySetting(float averageFps, float targetFps) {
    // Written as a negation so that a NaN target is caught too. The NaN check below covers a rate
    // that is not a number, which must not reach the rounding.
    if (!(targetFps > 0.0f)) return MinQualitySetting;
    const float level = averageFps * 9.0f / targetFps + 1.0f;
    if (std::isnan(level)) return MinQualitySetting;
    return engine::Mathf::Clamp(engine::Mathf::RoundToInt(level), MinQualitySetting, MaxQualitySetting);
}

void ZanGmLiveTune::SetQualitySetting(int qualitySetting) {
    int level = engine::Mathf::Clamp(qualitySetting, MinQualitySetting, MaxQualitySetting);
    // The same level is applied again, which passes a changed target frame rate to the engine and
    // raises the event. The previous level, the samples and the completion state stay untouched.
    if (level == _currentQualitySetting) {
        ApplyQualitySetting(level);
        return;
    }

    bool becomesFinal = false;
    const auto measured = std::find_if(_previousSamples.begin(), _previousSamples.end(),
                                       [level](const auto& sample) { return sample.first == level; });
    // Coming back to a measured level means the search is going in circles, so the best sample
    // wins. With 28 fps at level 10, 45 at 6 and 36 at 8, a request for 10 applies 6. The
    // comparison is strict, so on a tie the level measured first is kept.
    if (measured != _previousSamples.end()) {
        int best = 0;
        float bestFps = 0.0f;
        for (const auto& [sampleLevel, sampleFps] : _previousSamples) {
            if (sampleFps > bestFps) {
                best = sampleLevel;
                bestFps = sampleFps;
            }
        }
        // Without any positive rate there is no best level; the requested one was measured, so it stays.
        if (best == 0) {
            best = level;
            bestFps = measured->second;
        }
        level = best;
        // SetFinalQualitySetting takes its final frame rate from this field, so it must hold the
        // rate of the chosen level, not that of the latest snapshot.
        _fpsOnlastSnapshot = bestFps;
        becomesFinal = true;
    }

    // The old level is saved before it is replaced; ApplyResult computes its midpoint from this
    // pair.
    _previousQualitySetting = _currentQualitySetting;
    _currentQualitySetting = level;
    // Applying comes before finishing: it caps the engine at the target, and the final step then
    // replaces that cap with the measured rate.
    ApplyQualitySetting(level);
    if (becomesFinal) SetFinalQualitySetting(level);
}

void ZanGmLiveTune::ApplyQualitySetting(int qualitySetting) {
    engine::QualitySettings::SetTargetFrameRate(_targetFps);
    engine::QualitySettings::SetVSyncCount(0);
    _qualitySettingsApplied.Raise(qualitySetting);
}

void ZanGmLiveTune::SetFinalQualitySetting(int qualitySetting) {
    // Set before the event is raised, so a handler already finds the tuning completed and further
    // calls to ApplyResult return at once.
    _isTuningCompleted = true;
    engine::Prefs::SetInt(QualitySettingKey, qualitySetting);
    const int finalFps = Truncate(_fpsOnlastSnapshot);
    engine::QualitySettings::SetTargetFrameRate(finalFps);
    // The source stays unchanged if the tuning ends on the received level. With none received the
    // field is 0, outside the valid levels, so a result from 1 to 10 counts as Runtime.
    if (qualitySetting != _receivedQualitySetting) _source = LiveTuneSource::Runtime;
    ReportPerformance(qualitySetting, _initialFps, finalFps);
    _tuningCompleted.Raise(qualitySetting, finalFps, _source);
}

void ZanGmLiveTune::RecordSample(int qualitySetting, float averageFps) {
    const bool measured =
        std::any_of(_previousSamples.begin(), _previousSamples.end(),
                    [qualitySetting](const auto& sample) { return sample.first == qualitySetting; });
    // Later averages for the same level are ignored, so the list holds one entry per level and the
    // lookup in SetQualitySetting is unambiguous.
    if (!measured) _previousSamples.emplace_back(qualitySetting, averageFps);
}

void ZanGmLiveTune::ReportPerformance(int qualitySetting, int initialFps, int finalFps) {
    CoroutineController::StartCoroutine(
        ReportPerformanceRoutine(alive_, qualitySetting, initialFps, finalFps));
}

engine::Routine ZanGmLiveTune::ReportPerformanceRoutine(std::weak_ptr<Alive> alive, int qualitySetting,
                                                        int initialFps, int finalFps) {
    // Before the handshake has succeeded the report is dropped, not kept for later.
    if (alive.expired() || !ZanGm::IsInitialized()) co_return;
    // The logger is copied so that the answer is still judged when the tuner is gone by then.
    const ZantraLog::ZanLog log = Log_;
    const ZanGmConfig* config = ZanGm::Config();
    if (config == nullptr) {
        log.Error("No client identity record; the performance report is not sent.");
        co_return;
    }

    platform::HttpForm form = ZanGm::CreateRequest();
    form.AddField("deviceModel", config->DeviceModel());
    form.AddField("deviceOs", config->DeviceOs());
    form.AddField("qualitySetting", qualitySetting);
    form.AddField("initialFps", initialFps);
    form.AddField("finalFps", finalFps);
    const auto request =
        ZanGmRequests::CreatePost(ZanGm::ZanGmTrackerUrl(), ZanGmRequests::Performance, form);

    // From here on the routine uses only its own locals, the request and the copied logger, so the
    // tuner may be destroyed during the wait without harm to what follows.
    engine::Wait done = ExtensionMethods::GetAwaiter(request);
    co_await std::move(done);

    if (request->ResponseCode() == 200) {
        engine::Json result;
        ZanGmHelper::TryGetServerResult(request->Text(), result);
    } else {
        log.Error("Performance report REJECTED! responseCode: " + std::to_string(request->ResponseCode()) +
                  " errorCode: " + Bounded(request->Text()));
    }
}

}  // namespace ZantraGM
