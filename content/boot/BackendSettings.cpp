/*
 * Keeps one settings object per process state; Backend reads it and SetBackend replaces it as a
 * whole.
 */
#include "content/boot/BackendSettings.h"

#include <utility>

#include "engine/core/ProcessState.h"

namespace content {

namespace {
BackendSettings& Current() {
    static engine::ProcessLocal<BackendSettings> settings;
    return *settings;
}
}  // namespace

const BackendSettings& Backend() {
    return Current();
}

void SetBackend(BackendSettings settings) {
    Current() = std::move(settings);
}

}  // namespace content
