#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backend/identity/ZanGmConfig.h"
#include "backend/net/ZanGmRequests.h"
#include "platform/http/HttpForm.h"
#include "platform/http/HttpRequest.h"

// What the live tuner takes from the backend client's facade beyond its state in backend/core: the
// identity record (the common form's key and game id, the device model and system) and the tracker
// address. All of it passes through here, so the tuner has one place where it meets the facade.
namespace ZantraGM::tuningdetail {

struct ClientLinks {
    // The identity record, or nullptr while none is set.
    std::function<const ZanGmConfig*()> Config;
    // The tracker address every form is posted under.
    std::function<std::string()> TrackerUrl;
};

// The facade hands over its identity record and tracker address. Until it does (and after a process
// reset) there is no identity record, and a performance report is logged and not sent.
void SetClientLinks(ClientLinks links);

// The identity record, or nullptr.
const ZanGmConfig* Config();

// The common request form ("clientApiVersion", "secretKey", "gameId") of the identity record.
// Requires Config() to be set.
platform::HttpForm CreateRequest(const ZanGmConfig& config);

// A POST of the form to the tracker address plus the path, with the path's settings; not sent yet.
std::shared_ptr<platform::HttpRequest> CreatePost(const TrackerPath& path, const platform::HttpForm& form);

}  // namespace ZantraGM::tuningdetail
