#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "foundation/log/DebugLevels.h"

namespace ZantraLog {

// The logger a component owns: its name and a threshold. Lines read
// "[Name] [prefix]: message", the prefix part only when one is given.
class ZanLog {
  public:
    ZanLog(std::string componentName, DebugLevels debugLevel);

    // The bracketed name with one blank behind it, or empty when the name is empty.
    std::string ComponentName() const;
    void SetComponentName(std::string componentName) { componentName_ = std::move(componentName); }

    DebugLevels DebugLevel() const { return debugLevel_; }
    void SetDebugLevel(DebugLevels level) { debugLevel_ = level; }

    // To the engine's exception log, as an exception whose message is the line.
    void Exception(std::string_view log, std::string_view prefix = {}) const;
    // To the engine's error log.
    void Error(std::string_view log, std::string_view prefix = {}) const;

  private:
    void ShowLog(std::string_view log, DebugLevels debugLevel, std::string_view prefix) const;

    std::string componentName_;
    DebugLevels debugLevel_;
};

}  // namespace ZantraLog
