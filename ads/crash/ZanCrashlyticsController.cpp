/*
 * Gives crash reports their context by passing engine log messages, the player id, custom keys and
 * a bounded history of visited screens to the platform's crash reporter. Initialize subscribes two
 * handlers, after which log entries and screen changes arrive through events. State() holds
 * everything they share. Before Initialize has run, writes to the reporter are dropped, not
 * queued, though AddScreenInfo still records its screen.
 */
#include "ads/crash/ZanCrashlyticsController.h"

#include <string_view>

#include "backend/client/ZanGm.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/json/JsonUtility.h"
#include "foundation/navigation/ContentManagerBase.h"
#include "platform/crash/CrashReporting.h"

namespace ZantraAds {
namespace {
struct CrashState {
    bool isInitialized = false;
    std::vector<NavigationScreenInfo> navigationScreens;
    std::uint64_t navigationScreenIndex = 0;
    ZantraLog::ZanLog logger{"ZanCrashlyticsController", ZantraLog::DebugLevels::Debug};
    engine::Delegate<const engine::LogEntry&> logHandler;
    engine::Delegate<const std::string&> screenHandler;
};

CrashState& State() {
    static engine::ProcessLocal<CrashState> state([](CrashState& s) {
        // Both handlers are detached before the assignment below, which discards the delegates
        // that identify the subscriptions.
        engine::Log::MessageReceived().Unsubscribe(s.logHandler);
        ZantraNavigation::ContentManagerBase::ActiveContentTypeChanged().Unsubscribe(s.screenHandler);
        s = CrashState{};
    });
    return *state;
}

void OnLogMessageReceived(const engine::LogEntry& entry) {
    if (State().isInitialized) platform::CrashReporting::Get().Log(entry.Message);
}
}  // namespace

const ZantraLog::ZanLog& ZanCrashlyticsController::Logger() {
    return State().logger;
}
bool ZanCrashlyticsController::IsInitialized() {
    return State().isInitialized;
}
const std::vector<NavigationScreenInfo>& ZanCrashlyticsController::NavigationScreens() {
    return State().navigationScreens;
}

void ZanCrashlyticsController::Initialize() {
    auto& state = State();
    if (state.isInitialized) return;
    auto& crash = platform::CrashReporting::Get();
    crash.SetReportUncaughtExceptionsAsFatal(true);
    // The player id is read inside the callback, so it is fetched only once the backend is
    // initialized.
    ZantraGM::ZanGm::DoAfterInitialized(
        [] { platform::CrashReporting::Get().SetUserId(std::to_string(ZantraGM::ZanGm::PlayerId())); });
    state.logHandler = engine::Delegate<const engine::LogEntry&>(&OnLogMessageReceived);
    engine::Log::MessageReceived().Subscribe(state.logHandler);
    state.screenHandler = engine::Delegate<const std::string&>(&ZanCrashlyticsController::AddScreenInfo);
    ZantraNavigation::ContentManagerBase::ActiveContentTypeChanged().Subscribe(state.screenHandler);
    // Must precede SetCustomKey, which returns without effect while the flag is false.
    state.isInitialized = true;
    SetCustomKey("environment", "Production");
}

void ZanCrashlyticsController::SetCustomKey(const std::string& key, const std::string& value) {
    if (!State().isInitialized) return;
    platform::CrashReporting::Get().SetCustomKey(key, value);
}

void ZanCrashlyticsController::LogException(const std::exception& exception) {
    if (!State().isInitialized) return;
    platform::CrashReporting::Get().LogException(engine::ExceptionTypeName(exception), exception.what());
}

void ZanCrashlyticsController::AddScreenInfo(const std::string& name) {
    auto& state = State();
    // Unsigned, so the counter starts again from 0 after its largest value.
    const std::uint64_t index = state.navigationScreenIndex++;
    // The oldest screen goes first, keeping the list within its limit. With a limit of 3, indices
    // 0, 1, 2 become 1, 2, 3, so the first index shows how many were dropped.
    if (state.navigationScreens.size() >= MaxNavigationScreens)
        state.navigationScreens.erase(state.navigationScreens.begin());
    state.navigationScreens.push_back({name, index});
    // Rewrites the whole history under one key, so screens recorded before initialization go out
    // with the next change after it.
    SetCustomKey("navigation", NavigationJson());
}

std::string ZanCrashlyticsController::NavigationJson() {
    engine::Json screens = engine::Json::array();
    for (const auto& screen : State().navigationScreens)
        screens.push_back(engine::Json{{"Name", screen.Name}, {"Index", screen.Index}});
    // Compact output; invalid UTF-8 in a screen name is replaced instead of throwing.
    return screens.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

}  // namespace ZantraAds
