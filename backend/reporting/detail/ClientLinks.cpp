/*
 * Forwards requests, configuration, gate and events from the backend facade and its controller, so
 * reporting code reaches them through one set of free functions. A few functions add a rule of
 * their own: a fallback without an identity record, the choice of clock, floored seconds and
 * bounded log text. No state is kept here, so each call asks the facade again.
 */
#include "backend/reporting/detail/ClientLinks.h"

#include <utility>

#include "backend/client/ZanGm.h"
#include "backend/client/ZanGmControllerBase.h"
#include "backend/net/ZanGmHelper.h"
#include "engine/core/Time.h"

namespace ZantraGM::detail {

platform::HttpForm CreateRequest() {
    return ZanGm::CreateRequest();
}

std::shared_ptr<platform::HttpRequest> CreatePost(const TrackerPath& path, const platform::HttpForm& form) {
    return ZanGmRequests::CreatePost(ZanGm::ZanGmTrackerUrl(), path, form);
}

const ZanGmConfig* Config() {
    return ZanGm::Config();
}

std::optional<ZanGmConfig::PayloadKey> SecurityKey() {
    const ZanGmConfig* config = Config();
    if (config == nullptr) return std::nullopt;
    return config->SecurityKey();
}

MediationType ClientMediationType() {
    const ZanGmConfig* config = Config();
    return config != nullptr ? config->MediationType() : MediationType::Max;
}

engine::DateTime Now() {
    if (ZanGm::FetchServerTimeStatus() == ServerTimeStatus::Initialized) return ZanGm::ServerTimeNow();
    return engine::Time::UtcNow();
}

std::int64_t ToUnixSeconds(const engine::DateTime& time) {
    const std::int64_t ticks = time.Ticks() - engine::DateTime::UnixEpochTicks;
    std::int64_t seconds = ticks / engine::TimeSpan::TicksPerSecond;
    // Integer division rounds toward zero, so a negative remainder needs one second less: half a
    // second before the epoch divides to 0 and becomes -1, while exactly one second before it
    // stays -1.
    if (ticks % engine::TimeSpan::TicksPerSecond < 0) --seconds;
    return seconds;
}

void DoAfterControllerInitialized(std::function<void()> action) {
    ZanGmControllerBase::DoAfterInitialized(std::move(action));
}

engine::Event<bool>& PauseStateChanged() {
    return ZanGmControllerBase::PauseStateChanged();
}

engine::Event<bool>& FocusStateChanged() {
    return ZanGmControllerBase::FocusStateChanged();
}

std::string ForLog(std::string_view text) {
    if (text.size() <= ZanGmHelper::MaxLoggedTextBytes) return std::string(text);
    // This indexes the first byte left out. If it continues a character, the cut moves back to
    // that character's first byte, so the whole character goes.
    std::size_t cut = ZanGmHelper::MaxLoggedTextBytes;
    // Never end the line inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

}  // namespace ZantraGM::detail
