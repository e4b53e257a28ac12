#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "ads/crash/NavigationScreenInfo.h"
#include "foundation/log/ZanLog.h"

namespace ZantraAds {

// Configures the crash-reporting service once its dependencies are there: uncaught exceptions count as
// fatal, the backend's player id is the crash user id, every engine log line becomes a crash-log line, and
// the custom key "navigation" keeps the last five screens the player saw.
class ZanCrashlyticsController {
  public:
    static constexpr std::size_t MaxNavigationScreens = 5;

    ZanCrashlyticsController() = delete;

    // Runs once per process; later calls do nothing.
    static void Initialize();
    static bool IsInitialized();
    // Both do nothing until initialised.
    static void SetCustomKey(const std::string& key, const std::string& value);
    static void LogException(const std::exception& exception);

    // Records a screen that became active and rewrites "navigation".
    static void AddScreenInfo(const std::string& name);
    // The recorded screens, oldest first.
    static const std::vector<NavigationScreenInfo>& NavigationScreens();
    // The screens as the compact JSON array that "navigation" holds.
    static std::string NavigationJson();

    static const ZantraLog::ZanLog& Logger();
};

}  // namespace ZantraAds
