/*
 * Connects the crash-reporting service to its slot and records custom keys and hand-reported
 * exceptions in the default.
 */
#include "platform/crash/CrashReporting.h"

#include <utility>

#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<CrashReporting, DefaultCrashReporting>;
}  // namespace

CrashReporting& CrashReporting::Get() {
    return Slot::Get();
}
void CrashReporting::Install(std::shared_ptr<CrashReporting> crashReporting) {
    Slot::Install(std::move(crashReporting));
}

DefaultCrashReporting& DefaultCrashReporting::Instance() {
    return Slot::DefaultInstance();
}

void DefaultCrashReporting::SetCustomKey(const std::string& key, const std::string& value) {
    // Replaces an earlier value, while the counter below counts repeats too: setting one key twice
    // leaves one entry and two writes.
    keys_[key] = value;
    ++keyWrites_;
}

void DefaultCrashReporting::LogException(const std::string& typeName, const std::string& message) {
    exceptions_.push_back({typeName, message});
}

std::optional<std::string> DefaultCrashReporting::CustomKey(const std::string& key) const {
    // find leaves the map as it is, where operator[] would add the missing key.
    const auto it = keys_.find(key);
    if (it == keys_.end()) return std::nullopt;
    return it->second;
}

}  // namespace platform
