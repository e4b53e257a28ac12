/*
 * Answers dependency checks through a callback that is either posted to the engine or kept in a
 * list until CompletePending runs it. Both paths carry the same closure, so holding a check
 * changes when it is answered and not how.
 */
#include "platform/crash/CrashReportingApp.h"

#include <utility>

#include "engine/core/Engine.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<CrashReportingApp, DefaultCrashReportingApp>;
}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return "UnavailableOther";
}

CrashReportingApp& CrashReportingApp::Get() {
    return Slot::Get();
}
void CrashReportingApp::Install(std::shared_ptr<CrashReportingApp> app) {
    Slot::Install(std::move(app));
}

DefaultCrashReportingApp& DefaultCrashReportingApp::Instance() {
    return Slot::DefaultInstance();
}

DefaultCrashReportingApp::DefaultCrashReportingApp() : alive_(std::make_shared<bool>(true)) {}

void DefaultCrashReportingApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onChecked) {
    ++checks_;
    // The object holds the only lasting reference to the token, so an answer that runs after its
    // destruction finds the token expired and returns before it touches status_.
    std::weak_ptr<bool> alive = alive_;
    auto answer = [this, alive, onChecked = std::move(onChecked)] {
        if (!alive.lock()) return;
        // The status is read now, not when the check was asked for, so a ScriptStatus call in
        // between still changes the answer.
        if (onChecked) onChecked(status_);
    };
    if (hold_) {
        pending_.push_back(std::move(answer));
    } else {
        engine::Engine::Post(std::move(answer));
    }
}

std::size_t DefaultCrashReportingApp::CompletePending() {
    // The list is emptied first, so a callback that asks for another held check adds it to the new
    // list: the loop is undisturbed and that check waits for the next call.
    auto pending = std::exchange(pending_, {});
    for (auto& answer : pending) answer();
    return pending.size();
}

std::shared_ptr<CrashReportingAppHandle> DefaultCrashReportingApp::DefaultInstance() {
    if (!app_) app_ = std::make_shared<CrashReportingAppHandle>(CrashReportingAppHandle{"[DEFAULT]"});
    return app_;
}

}  // namespace platform
