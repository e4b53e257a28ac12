#pragma once

#include <cstdint>

namespace ZantraLog {

// A logger's threshold: it writes a message whose level is at or above its own.
enum class DebugLevels : std::int32_t {
    None = 0,
    Debug = 5,
    Info = 10,
    Warning = 20,
    Exception = 30,
    Error = 40,
    Special = 50,
};

}  // namespace ZantraLog
