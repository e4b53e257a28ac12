/*
 * Builds the backend's requests without sending them: CreateRequest starts the form that senders
 * append to, CreatePost joins it with a tracker path and that path's transport settings, and
 * CreateServerTimeRequest makes the one GET. The methods share no state.
 */
#include "backend/net/ZanGmRequests.h"

#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"

namespace ZantraGM {

std::string ZanGmRequests::ClientApiVersionText() {
    return engine::NumberFormat::General(ClientApiVersion, 15, engine::Culture::Invariant());
}

platform::HttpForm ZanGmRequests::CreateRequest(std::string_view secretKey, int gameId) {
    platform::HttpForm form;
    form.AddField("clientApiVersion", ClientApiVersionText());
    form.AddField("secretKey", std::string(secretKey));
    form.AddField("gameId", gameId);
    return form;
}

std::shared_ptr<platform::HttpRequest> ZanGmRequests::CreatePost(std::string_view trackerUrl,
                                                                 const TrackerPath& path,
                                                                 const platform::HttpForm& form,
                                                                 int timeoutSeconds) {
    auto request = platform::HttpRequest::Post(std::string(trackerUrl) + std::string(path.Path), form);
    // A positive argument wins over the path's own time-out: Initialize with 10 waits 10 seconds,
    // with the default 0 its own 5.
    request->SetTimeout(timeoutSeconds > 0 ? timeoutSeconds : path.TimeoutSeconds);
    // Tests whether the setting is present, not whether it is true, so an explicit false still
    // reaches the request.
    if (path.ChunkedTransfer) request->SetChunkedTransfer(*path.ChunkedTransfer);
    if (path.UseHttpContinue) request->SetUseHttpContinue(*path.UseHttpContinue);
    return request;
}

std::shared_ptr<platform::HttpRequest> ZanGmRequests::CreateServerTimeRequest(std::string_view baseUrl,
                                                                              int timeoutSeconds) {
    auto request = platform::HttpRequest::Get(std::string(baseUrl) + std::string(GetServerTimePath));
    request->SetRequestHeader("Content-Type", "application/json");
    request->SetTimeout(timeoutSeconds);
    return request;
}

}  // namespace ZantraGM
