/*
 * Keeps one connection flag and tells subscribers when it flips. Readings flow one way: the poll
 * routine hands each to SetInternetReachability, which hands a yes or no to SetHasConnection,
 * which raises the event that also releases the queued one-shot actions. Pings run apart from this
 * chain as a keyed coroutine and report to their callback without touching the flag.
 */
#include "foundation/device/InternetConnectionController.h"

#include <map>
#include <memory>

#include "engine/core/ProcessState.h"
#include "foundation/scheduling/CoroutineController.h"
#include "platform/network/Ping.h"

namespace ZantraUtils {
namespace {
using ZantraCoroutine::CoroutineController;

constexpr const char* kPingRoutineKey = "PingRoutine";
constexpr const char* kPingSkipTimerKey = "PingSkipTimer";

struct ConnectionState {
    bool hasConnection = false;
    // None agrees with hasConnection being false, so a first reading of None raises nothing, while
    // a first online reading counts as a change.
    platform::NetworkReachability reachability = platform::NetworkReachability::None;
    bool isInitialized = false;
    int pingTimeOutDuration = 100;
    std::string pingAddress;
    engine::Event<bool> statusChanged;
    // The one-shot handlers of DoAfterConnectionAvailable, by number, so a handler can find the very
    // delegate it was subscribed as and unsubscribe it.
    std::map<std::uint64_t, engine::Delegate<bool>> pending;
    std::uint64_t nextPending = 0;
    ZantraLog::ZanLog log{"InternetConnectionController", ZantraLog::DebugLevels::Info};
};

ConnectionState& State() {
    static engine::ProcessLocal<ConnectionState> state;
    return *state;
}
}  // namespace

InternetConnectionController& InternetConnectionController::Self() {
    static InternetConnectionController self;
    return self;
}

void InternetConnectionController::Initialize() {
    auto& s = State();
    if (s.isInitialized) return;
    // Set before the first reading, because that reading can raise StatusChanged: a handler that
    // calls Initialize again then returns at once instead of starting a second poll.
    s.isInitialized = true;
    SetInternetReachability(platform::Reachability::Get().Current());
    CoroutineController::StartCoroutine(Self().CheckConnectionRoutine());
}

bool InternetConnectionController::IsInitialized() {
    return State().isInitialized;
}

bool InternetConnectionController::HasConnection() {
    return State().hasConnection;
}

void InternetConnectionController::SetHasConnection(bool hasConnection) {
    auto& s = State();
    if (s.hasConnection == hasConnection) return;
    // Stored before the raise, so a handler that asks HasConnection, or queues another action,
    // already sees the new value.
    s.hasConnection = hasConnection;
    s.statusChanged.Raise(hasConnection);
}

platform::NetworkReachability InternetConnectionController::InternetReachability() {
    return State().reachability;
}

void InternetConnectionController::SetInternetReachability(platform::NetworkReachability reachability) {
    auto& s = State();
    if (s.reachability == reachability) return;
    s.reachability = reachability;
    // Two different kinds of network both give true here, and SetHasConnection drops the repeat.
    SetHasConnection(reachability != platform::NetworkReachability::None);
}

engine::Event<bool>& InternetConnectionController::StatusChanged() {
    return State().statusChanged;
}

void InternetConnectionController::DoAfterConnectionAvailable(Action action) {
    if (HasConnection()) {
        if (action) action();
        return;
    }
    auto& s = State();
    // The handler captures this number because it cannot capture the delegate that is still being
    // built around it.
    const std::uint64_t id = s.nextPending++;
    auto handler = engine::Delegate<bool>::Wrap([id, action = std::move(action)](bool hasConnection) {
        // Going offline leaves the handler subscribed, still waiting for a true.
        if (!hasConnection) return;
        if (action) action();
        auto& st = State();
        if (auto it = st.pending.find(id); it != st.pending.end()) {
            // The raise runs over its own snapshot, so dropping our entry does not free this handler.
            engine::Delegate<bool> self = std::move(it->second);
            st.pending.erase(it);
            st.statusChanged.Unsubscribe(self);
        }
    });
    s.pending.emplace(id, handler);
    s.statusChanged.Subscribe(handler);
}

int InternetConnectionController::PingTimeOutDuration() {
    return State().pingTimeOutDuration;
}
void InternetConnectionController::SetPingTimeOutDuration(int milliseconds) {
    State().pingTimeOutDuration = milliseconds;
}

const std::string& InternetConnectionController::PingAddress() {
    return State().pingAddress;
}
void InternetConnectionController::SetPingAddress(std::string address) {
    State().pingAddress = std::move(address);
}

void InternetConnectionController::PingGoogle(PingCallback callback, int pingTimeOverride) {
    CoroutineController::StartCoroutine(Self().PingRoutine(std::move(callback), pingTimeOverride),
                                        std::string(kPingRoutineKey), false);
}

const ZantraLog::ZanLog& InternetConnectionController::Log() {
    return State().log;
}

engine::Routine InternetConnectionController::CheckConnectionRoutine() {
    while (true) {
        SetInternetReachability(platform::Reachability::Get().Current());
        // Real time keeps the poll at its pace while game time is slowed or paused.
        co_await engine::WaitForSecondsRealtime(1.0f);
    }
}

engine::Routine InternetConnectionController::PingRoutine(PingCallback callback, int pingTimeOverride) {
    // Only -1 selects the default; any other value, 0 included, is used as given.
    const int timeout = pingTimeOverride == -1 ? PingTimeOutDuration() : pingTimeOverride;
    auto ping = platform::Ping::Get().Start(PingAddress(), timeout);
    // The timer callback and the wait condition share ownership of the flag, so neither depends on
    // this routine's frame to keep it alive.
    auto skip = std::make_shared<bool>(false);
    // Bounds the wait even when the ping never reports done. The timer takes seconds, so 100 ms
    // becomes 0.1.
    CoroutineController::DoAfterGivenTime(
        static_cast<float>(timeout) / 1000.0f, [skip] { *skip = true; }, std::string(kPingSkipTimerKey),
        false, true);
    // Built outside the co_await: g++ 12 destroys a capturing temporary inside a co_await expression twice.
    engine::Wait answered = engine::WaitUntil([ping, skip] { return ping->IsDone() || *skip; });
    // Resumes on completion or on the timer. If the timer came first and the ping is still
    // unfinished, the result is false; a negative time is false too. With a time-out of 100, a
    // time of 100 passes and 101 fails.
    co_await std::move(answered);

    // A reply exactly at the time-out still counts.
    const bool result = ping->IsDone() && ping->Time() >= 0 && ping->Time() <= timeout;
    if (callback) callback(result);
    // A ping answered early would otherwise leave its timer running under the shared key when the
    // next ping starts its own.
    CoroutineController::StopCoroutine(std::string(kPingSkipTimerKey));
}

}  // namespace ZantraUtils
