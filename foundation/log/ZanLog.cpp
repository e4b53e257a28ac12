/*
 * Writes a component's log lines to the engine, each headed by the component's name, when the
 * logger's threshold lets their level through.
 */
#include "foundation/log/ZanLog.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace ZantraLog {

ZanLog::ZanLog(std::string componentName, DebugLevels debugLevel)
    : componentName_(std::move(componentName)), debugLevel_(debugLevel) {}

std::string ZanLog::ComponentName() const {
    return componentName_.empty() ? std::string() : "[" + componentName_ + "] ";
}

void ZanLog::Exception(std::string_view log, std::string_view prefix) const {
    // The numeric values set the order: a threshold of Error (40) drops exceptions (30), while
    // None (0) lets both kinds through.
    if (static_cast<int>(debugLevel_) <= static_cast<int>(DebugLevels::Exception))
        ShowLog(log, DebugLevels::Exception, prefix);
}

void ZanLog::Error(std::string_view log, std::string_view prefix) const {
    if (static_cast<int>(debugLevel_) <= static_cast<int>(DebugLevels::Error))
        ShowLog(log, DebugLevels::Error, prefix);
}

void ZanLog::ShowLog(std::string_view log, DebugLevels debugLevel, std::string_view prefix) const {
    std::string line = ComponentName();
    if (!prefix.empty()) {
        line += '[';
        line += prefix;
        line += ']';
    }
    // Without a prefix the blank behind the name stays, as in "[Shop] : text"; with neither name
    // nor prefix the line starts with the colon.
    line += ": ";
    line += log;
    if (debugLevel == DebugLevels::Exception)
        engine::Log::Exception(std::runtime_error(line));
    else
        engine::Log::Error(line);
}

}  // namespace ZantraLog
