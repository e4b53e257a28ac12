/*
 * Keeps three replaceable callbacks in one process-wide struct and routes each call to the
 * installed one, or to a fallback when none is installed. Setters and callers share the struct
 * through State(), so a link set late takes effect from the next call.
 */
#include "ads/analytics/BackendSeam.h"

#include <utility>

#include "backend/core/ZanGm.h"
#include "engine/core/ProcessState.h"

namespace ZantraAds {
namespace {
struct Links {
    std::function<ZantraGM::ZanGmConfig*()> config;
    std::function<void()> updatePlayerAttribution;
    std::function<void(std::function<void()>)> controllerGate;
};

Links& State() {
    static Links links;
    static const bool registered = engine::ProcessState::RegisterReset([] { links = Links{}; });
    (void)registered;
    return links;
}
}  // namespace

ZantraGM::ZanGmConfig* BackendSeam::Config() {
    const auto& config = State().config;
    // A missing link and a link that returns null look the same to the caller.
    return config ? config() : nullptr;
}
void BackendSeam::SetConfig(std::function<ZantraGM::ZanGmConfig*()> config) { State().config = std::move(config); }

void BackendSeam::UpdatePlayerAttribution() {
    // Calls a copy, so the callback may replace its own link while it runs without destroying the
    // function being executed.
    const auto update = State().updatePlayerAttribution;
    if (update) update();
}
void BackendSeam::SetUpdatePlayerAttribution(std::function<void()> update) {
    State().updatePlayerAttribution = std::move(update);
}

void BackendSeam::ControllerDoAfterInitialized(std::function<void()> action) {
    if (!action) return;
    const auto gate = State().controllerGate;
    if (gate) {
        gate(std::move(action));
    } else {
        ZantraGM::ZanGm::DoAfterInitialized(std::move(action));
    }
}
void BackendSeam::SetControllerDoAfterInitialized(std::function<void(std::function<void()>)> gate) {
    State().controllerGate = std::move(gate);
}

}  // namespace ZantraAds
