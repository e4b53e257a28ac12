/*
 * Serves preference reads from an in-memory map and logs each key asked for, while the shared slot
 * decides which implementation callers reach.
 */
#include "platform/ads/ApplicationPreferences.h"

#include <utility>

#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<ApplicationPreferences, DefaultApplicationPreferences>;
}  // namespace

ApplicationPreferences& ApplicationPreferences::Get() {
    return Slot::Get();
}
void ApplicationPreferences::Install(std::shared_ptr<ApplicationPreferences> preferences) {
    Slot::Install(std::move(preferences));
}

DefaultApplicationPreferences& DefaultApplicationPreferences::Instance() {
    return Slot::DefaultInstance();
}

std::optional<std::string> DefaultApplicationPreferences::GetString(const std::string& key) {
    // Logged before the lookup, so reads of absent keys count too, and repeated reads appear
    // repeatedly.
    reads_.push_back(key);
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

}  // namespace platform
