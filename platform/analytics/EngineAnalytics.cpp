/*
 * Simulates the asynchronous start of an analytics service and records what callers send.
 * InitializeAsync sets the state to Initializing at once; a closure, posted or held, later settles
 * the state and reports to the callback. The scripted error is read when that closure runs, not
 * when the call is made.
 */
#include "platform/analytics/EngineAnalytics.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<EngineAnalytics, DefaultEngineAnalytics>;
}  // namespace

EngineAnalytics& EngineAnalytics::Get() {
    return Slot::Get();
}
void EngineAnalytics::Install(std::shared_ptr<EngineAnalytics> analytics) {
    Slot::Install(std::move(analytics));
}

DefaultEngineAnalytics& DefaultEngineAnalytics::Instance() {
    return Slot::DefaultInstance();
}

DefaultEngineAnalytics::DefaultEngineAnalytics() : alive_(std::make_shared<bool>(true)) {}

void DefaultEngineAnalytics::InitializeAsync(const ServicesInitializationOptions& options,
                                             InitializeCallback onDone) {
    initializations_.push_back(options);
    state_ = ServicesInitializationState::Initializing;
    std::weak_ptr<bool> alive = alive_;
    auto answer = [this, alive, onDone = std::move(onDone)] {
        // The closure may outlive this object, so it checks the weak pointer before it touches any
        // member.
        if (!alive.lock()) return;
        const std::optional<std::string> error = initializeError_;
        // The state is settled before the callback runs, so a callback that asks for State already
        // sees the outcome.
        state_ =
            error ? ServicesInitializationState::Uninitialized : ServicesInitializationState::Initialized;
        if (onDone) onDone(error);
    };
    if (hold_) {
        pending_.push_back(std::move(answer));
    } else {
        engine::Engine::Post(std::move(answer));
    }
}

std::size_t DefaultEngineAnalytics::CompletePending() {
    // Taking the list out first lets a callback start another initialisation: if held, it joins
    // the fresh pending_ and waits for the next CompletePending instead of growing the vector
    // under this loop.
    auto pending = std::exchange(pending_, {});
    for (auto& answer : pending) answer();
    return pending.size();
}

void DefaultEngineAnalytics::CustomEvent(const std::string& eventName, const engine::Json& parameters) {
    if (eventFailure_) throw std::runtime_error(*eventFailure_);
    events_.push_back({eventName, parameters});
}

}  // namespace platform
