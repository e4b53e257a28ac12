/*
 * Sends an HTTP request and turns its completion into a condition that a routine can wait on.
 */
#include "backend/net/ExtensionMethods.h"

namespace ZantraGM {

engine::Wait ExtensionMethods::GetAwaiter(std::shared_ptr<platform::HttpRequest> request) {
    if (!request) return engine::NextFrame();
    request->Send();
    // The lambda shares ownership, so the request outlives the caller's own pointer while the wait
    // is pending.
    return engine::WaitUntil([request = std::move(request)] { return request->IsDone(); });
}

}  // namespace ZantraGM
