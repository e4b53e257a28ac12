/*
 * Routes analytics calls through a service slot shared by Get and Install, and supplies the
 * default that records them. Each recorder method appends a label to one common list and its
 * arguments to a list of their own kind, so the common list gives the order across kinds and the
 * others hold the details.
 */
#include "platform/crash/CrashAnalytics.h"

#include <utility>

#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<CrashAnalytics, DefaultCrashAnalytics>;
}  // namespace

CrashAnalytics& CrashAnalytics::Get() {
    return Slot::Get();
}
void CrashAnalytics::Install(std::shared_ptr<CrashAnalytics> analytics) {
    Slot::Install(std::move(analytics));
}

DefaultCrashAnalytics& DefaultCrashAnalytics::Instance() {
    return Slot::DefaultInstance();
}

void DefaultCrashAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    calls_.push_back(enabled ? "SetAnalyticsCollectionEnabled(true)"
                             : "SetAnalyticsCollectionEnabled(false)");
    collection_.push_back(enabled);
}

void DefaultCrashAnalytics::SetConsent(
    const std::map<AnalyticsConsentType, AnalyticsConsentStatus>& consent) {
    calls_.push_back("SetConsent");
    consents_.push_back(consent);
}

void DefaultCrashAnalytics::LogEvent(const std::string& name) {
    calls_.push_back("LogEvent");
    // Leaves the same record as the other overload called with an empty vector.
    events_.push_back({name, {}});
}

void DefaultCrashAnalytics::LogEvent(const std::string& name,
                                     const std::vector<AnalyticsParameter>& parameters) {
    calls_.push_back("LogEvent");
    events_.push_back({name, parameters});
}

}  // namespace platform
