#pragma once

#include <exception>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

// Calls the callback; an exception that escapes it is logged as an exception entry and goes no further, so
// the caller (a frame phase, a hook, a tween's callback) carries on with the next one.
template <class F>
void Guarded(F&& callback) {
    try {
        std::forward<F>(callback)();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Write(LogType::Exception, "unknown exception");
    }
}

}  // namespace engine
