/*
 * Answers each advertising-id read from a scripted value kept in memory and counts it, whether or
 * not an id is set; a read leaves the id in place for the next one.
 */
#include "platform/tracking/AdvertisingIdClient.h"

#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<AdvertisingIdClient, DefaultAdvertisingIdClient>;
}

AdvertisingIdClient& AdvertisingIdClient::Get() {
    return Slot::Get();
}
void AdvertisingIdClient::Install(std::shared_ptr<AdvertisingIdClient> client) {
    Slot::Install(std::move(client));
}

DefaultAdvertisingIdClient& DefaultAdvertisingIdClient::Instance() {
    return Slot::DefaultInstance();
}

std::optional<std::string> DefaultAdvertisingIdClient::GetAdvertisingId() {
    ++reads_;
    return id_;
}

}  // namespace platform
