/*
 * Runs the analytics hub: a process-wide list of connectors, and a component that decides when
 * their queues are sent. Report copies an event into each connector's queue, and ReportEvents
 * drains the queues from the timed routine and from the pause, focus and quit callbacks. Start
 * fills the list before anything is reported or initialised, and the list outlives the component.
 * The first-level flag is kept in the preferences, so it lasts between runs.
 */
#include "ads/analytics/ZanAnalyticsController.h"

#include <utility>

#include "ads/analytics/ZanEngineAnalyticsConnector.h"
#include "backend/client/ZanGm.h"
#include "backend/identity/ZanGmConfig.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"

namespace ZantraAds {
namespace {
struct HubState {
    std::vector<std::unique_ptr<ZanAnalyticsConnectorBase>> connectors;
    ZantraLog::ZanLog logger{"ZanAnalyticsController", ZantraLog::DebugLevels::Debug};
};

HubState& State() {
    // Each connector is unsubscribed before the assignment destroys it, because its delegates hold
    // a raw pointer to it.
    static engine::ProcessLocal<HubState> state([](HubState& s) {
        for (auto& connector : s.connectors) connector->Unsubscribe();
        s = HubState{};
    });
    return *state;
}
}  // namespace

const ZantraLog::ZanLog& ZanAnalyticsController::Logger() {
    return State().logger;
}

const std::vector<std::unique_ptr<ZanAnalyticsConnectorBase>>& ZanAnalyticsController::Connectors() {
    return State().connectors;
}

void ZanAnalyticsController::Report(const std::string& eventName, std::optional<float> valueToSum,
                                    const engine::Json& parameters) {
    for (auto& connector : State().connectors) connector->CacheEvent(eventName, valueToSum, parameters);
}

bool ZanAnalyticsController::IsFirstLevelCompleted() {
    return engine::Prefs::GetInt(FirstLevelCompletedKey, 0) == 1;
}

void ZanAnalyticsController::SetFirstLevelCompleted(bool completed) {
    engine::Prefs::SetInt(FirstLevelCompletedKey, completed ? 1 : 0);
}

void ZanAnalyticsController::ReportFirstLevelCompleted() {
    if (IsFirstLevelCompleted()) return;
    // The flag is stored before the event is queued, so any further call stops at the check above.
    SetFirstLevelCompleted(true);
    Report("FirstLevelCompleted");
}

void ZanAnalyticsController::ReportEvents(bool force) {
    for (auto& connector : State().connectors) connector->DispatchReports(force);
}

void ZanAnalyticsController::Awake() {
    engine::SceneObject::DontDestroyOnLoad(Object());
}

void ZanAnalyticsController::Start() {
    auto& state = State();
    // The list is filled once per process; a second hub only runs its own dispatch routine.
    const bool first = state.connectors.empty();
    // The connector has to be in the list before the gate action below is registered; otherwise an
    // action that runs at once would find no queue for "FirstOpen".
    if (first) state.connectors.push_back(std::make_unique<ZanEngineAnalyticsConnector>());
    engine::Routines::Start(*this, ReportRoutine());
    if (!first) return;
    // Only the presence of the old key counts, not its value.
    if (engine::Prefs::HasKey(LegacyFirstLevelCompletedKey)) SetFirstLevelCompleted(true);
    ZantraGM::ZanGm::DoAfterInitialized([] {
        const ZantraGM::ZanGmConfig* config = ZantraGM::ZanGm::Config();
        if (config && config->IsFirstSession()) Report("FirstOpen");
    });
    // Initialising comes last. Events queued before it are not lost, since a connector that cannot
    // send yet keeps its packets.
    for (auto& connector : state.connectors) connector->Initialize();
}

engine::Routine ZanAnalyticsController::ReportRoutine() {
    constexpr double interval = EventReportIntervalInMs / 1000.0;
    while (true) {
        const double now = engine::Time::UnscaledTime();
        // The interval is 15000 / 1000.0 = 15.0 seconds and the comparison is strict: after a
        // dispatch at 30.0, a frame at exactly 45.0 does nothing and the next one dispatches.
        if (now - static_cast<double>(_lastReportedTime) > interval) {
            _lastReportedTime = static_cast<float>(now);
            ReportEvents(false);
        }
        // Suspends until the next frame; without it the endless loop would never give control
        // back.
        co_await engine::NextFrame();
    }
}

void ZanAnalyticsController::OnApplicationPause(bool paused) {
    if (paused) ReportEvents(false);
}

void ZanAnalyticsController::OnApplicationFocus(bool focused) {
    if (!focused) ReportEvents(false);
}

void ZanAnalyticsController::OnApplicationQuit() {
    // Forced, so that a quit arriving in the middle of a drain still empties the queues of the
    // connectors that can send.
    ReportEvents(true);
}

void ZanAnalyticsController::OnDestroy() {
    // The connectors stay in the process-wide list and can still queue events; they only stop
    // following the adverts.
    for (auto& connector : State().connectors) connector->Unsubscribe();
}

}  // namespace ZantraAds
