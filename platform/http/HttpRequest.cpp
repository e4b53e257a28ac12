/*
 * Carries a request from its factory to its outcome. Post and Get create it in shared ownership,
 * Send passes it to the installed client once, and the client ends it through Complete, which
 * stores the answer and notifies the handlers. The result doubles as the done flag: once it leaves
 * InProgress, later completions are dropped.
 */
#include "platform/http/HttpRequest.h"

#include "platform/http/HttpClient.h"

namespace platform {

std::string_view ToString(HttpResult result) {
    switch (result) {
        case HttpResult::InProgress:
            return "InProgress";
        case HttpResult::Success:
            return "Success";
        case HttpResult::ConnectionError:
            return "ConnectionError";
        case HttpResult::ProtocolError:
            return "ProtocolError";
        case HttpResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "Unknown";
}

std::string_view ToString(HttpMethod method) {
    return method == HttpMethod::Get ? "GET" : "POST";
}

HttpResponse HttpResponse::Answer(long responseCode, std::string text) {
    HttpResponse r;
    r.ResponseCode = responseCode;
    r.Text = std::move(text);
    if (responseCode >= 400) {
        r.Result = HttpResult::ProtocolError;
        r.Error = "HTTP/1.1 " + std::to_string(responseCode);
    }
    return r;
}

HttpResponse HttpResponse::ConnectionFailure(std::string error) {
    HttpResponse r;
    r.Result = HttpResult::ConnectionError;
    // The struct defaults to 200, so a failure without an answer has to clear the code.
    r.ResponseCode = 0;
    r.Error = std::move(error);
    return r;
}

HttpResponse HttpResponse::TimedOut() {
    return ConnectionFailure("Request timeout");
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, const HttpForm& form) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(HttpMethod::Post, std::move(url)));
    request->fields_ = form.Fields();
    request->body_ = form.Encode();
    return request;
}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    return std::shared_ptr<HttpRequest>(new HttpRequest(HttpMethod::Get, std::move(url)));
}

void HttpRequest::SetRequestHeader(std::string name, std::string value) {
    for (auto& [existing, existingValue] : headers_) {
        if (existing == name) {
            existingValue = std::move(value);
            return;
        }
    }
    headers_.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::Send() {
    if (sent_) return;
    // Set before the client runs, so a nested Send returns at once. shared_from_this needs a
    // shared_ptr owner, which both factories provide.
    sent_ = true;
    HttpClient::Get().Send(shared_from_this());
}

void HttpRequest::Complete(HttpResponse response) {
    if (IsDone()) return;
    // Storing InProgress would leave IsDone false and let a second completion in.
    result_ = response.Result == HttpResult::InProgress ? HttpResult::ConnectionError : response.Result;
    responseCode_ = response.ResponseCode;
    text_ = std::move(response.Text);
    error_ = std::move(response.Error);
    // Handlers often hold the request; dropping them after the one raise breaks that cycle.
    engine::Event<> handlers = std::move(completed_);
    // Handlers added to the request during the raise land in this fresh event and are not called,
    // as a later Complete returns early.
    completed_ = engine::Event<>();
    handlers.Raise();
}

}  // namespace platform
