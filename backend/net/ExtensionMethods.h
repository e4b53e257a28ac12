#pragma once

#include <memory>

#include "engine/routine/Routine.h"
#include "platform/http/HttpRequest.h"

namespace ZantraGM {

class ExtensionMethods {
  public:
    ExtensionMethods() = delete;

    // A wait that ends once the request is done, success or failure (sending it first when it has not
    // gone out yet); the routine then reads its result, response code and body on the main thread.
    // Build it as a named local before co_await-ing it:
    //     engine::Wait done = ExtensionMethods::GetAwaiter(request);
    //     co_await std::move(done);
    static engine::Wait GetAwaiter(std::shared_ptr<platform::HttpRequest> request);
};

}  // namespace ZantraGM
