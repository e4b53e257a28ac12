#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "foundation/log/ZanLog.h"
#include "platform/network/Reachability.h"

namespace ZantraUtils {

// The process-wide connectivity flag. Once initialised it re-reads the platform's reachability every
// second of real time and raises StatusChanged when the flag changes. The flag says only that a usable
// network interface exists; PingGoogle is the separate test that a server answers.
class InternetConnectionController {
  public:
    using Action = std::function<void()>;
    using PingCallback = std::function<void(bool)>;

    // Once per process: reads the reachability at once (raising StatusChanged(true) inside this call when
    // online), then starts the poll under its generated key. Later calls do nothing.
    static void Initialize();
    static bool IsInitialized();

    // True when the last reading was mobile data or a local network; false before Initialize.
    static bool HasConnection();
    // Stores the flag, then raises StatusChanged when it changed. Only the watch itself calls it.
    static void SetHasConnection(bool hasConnection);

    static platform::NetworkReachability InternetReachability();
    // Applies a reading: a change of kind updates the flag; mobile data to a local network changes nothing
    // visible. Only the watch itself calls it.
    static void SetInternetReachability(platform::NetworkReachability reachability);

    static engine::Event<bool>& StatusChanged();

    // Runs the action now when connected, else once at the next StatusChanged(true). Actions queued while
    // offline run in queue order within that one raise.
    static void DoAfterConnectionAvailable(Action action);

    // The ping's default time-out in milliseconds (100).
    static int PingTimeOutDuration();
    static void SetPingTimeOutDuration(int milliseconds);

    // The IPv4 address PingGoogle targets. The desktop build ships none (empty): a ping then fails at once
    // and nothing leaves the machine. The application configures it where a real network check is wanted.
    static const std::string& PingAddress();
    static void SetPingAddress(std::string address);

    // One ping under the key "PingRoutine": the callback gets true when the reply came within the time-out
    // (pingTimeOverride milliseconds, or PingTimeOutDuration when -1), false otherwise. While a ping is
    // running (its callback included) a new request is dropped and its callback never comes.
    static void PingGoogle(PingCallback callback, int pingTimeOverride = -1);

    static const ZantraLog::ZanLog& Log();

  private:
    InternetConnectionController() = default;
    // Routines are member functions so that they carry this class's name, from which the scheduler
    // builds the poll's generated key.
    static InternetConnectionController& Self();
    engine::Routine CheckConnectionRoutine();
    engine::Routine PingRoutine(PingCallback callback, int pingTimeOverride);
};

}  // namespace ZantraUtils
