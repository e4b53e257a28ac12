#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/core/SentSessionDataContainer.h"
#include "backend/identity/ZanGmConfig.h"
#include "backend/net/ZanGmRequests.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "platform/http/HttpForm.h"
#include "platform/http/HttpRequest.h"

// What the reporting parts take from the rest of the backend client (the facade's identity record,
// tracker address and server clock, and the controller's gate and application signals), in one place.
namespace ZantraGM::detail {

// The common request form: "clientApiVersion", "secretKey", "gameId".
platform::HttpForm CreateRequest();
// A POST of the form to the tracker address plus the path, with the path's settings; not sent yet.
std::shared_ptr<platform::HttpRequest> CreatePost(const TrackerPath& path, const platform::HttpForm& form);

// The identity record, or nullptr before the controller has set it.
const ZanGmConfig* Config();
// The payload key of the identity record, when it has one.
std::optional<ZanGmConfig::PayloadKey> SecurityKey();

// The client's own advert-mediation type (Max).
MediationType ClientMediationType();

// The server-corrected clock when the server time is known, else the device's UTC clock.
engine::DateTime Now();
// Whole Unix seconds of the date-time (floored).
std::int64_t ToUnixSeconds(const engine::DateTime& time);

// The backend controller's gate and its relays of the application's pause and focus.
void DoAfterControllerInitialized(std::function<void()> action);
engine::Event<bool>& PauseStateChanged();
engine::Event<bool>& FocusStateChanged();

// A text for a log line: cut to a bound so that a large answer cannot flood the log.
std::string ForLog(std::string_view text);

}  // namespace ZantraGM::detail
