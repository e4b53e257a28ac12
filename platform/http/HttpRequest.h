#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "platform/http/HttpForm.h"

namespace platform {

// How a transfer ended.
enum class HttpResult {
    InProgress,
    // An answer came with a status below 400.
    Success,
    // No answer: the host could not be reached, the connection broke, the certificate was refused or the
    // time-out ran out.
    ConnectionError,
    // An answer came with a status of 400 or more; its body is kept.
    ProtocolError,
    // The answer could not be taken in (a body over MaxResponseBytes).
    DataProcessingError,
};

std::string_view ToString(HttpResult result);

// The outcome of a transfer, as a client hands it back (and as a scripted answer gives it).
struct HttpResponse {
    HttpResult Result = HttpResult::Success;
    long ResponseCode = 200;
    std::string Text;
    std::string Error;

    // An answer with this status and body: Success below 400, ProtocolError from 400 up.
    static HttpResponse Answer(long responseCode, std::string text);
    // No answer at all, with the error text the transfer gives.
    static HttpResponse ConnectionFailure(std::string error);
    // A transfer that ran out of time.
    static HttpResponse TimedOut();
};

enum class HttpMethod { Get, Post };

std::string_view ToString(HttpMethod method);

// One HTTP request and, once it is done, its outcome. It is built and read on the main thread; sending
// hands a copy of what it asks for to the client, which completes it on the main thread at the start of a
// later frame.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
  public:
    // The client's time-out for a request that sets none.
    static constexpr int DefaultTimeoutSeconds = 30;
    // Bodies of answers are bounded; a longer one ends the transfer as a DataProcessingError.
    static constexpr std::size_t MaxResponseBytes = std::size_t{64} * 1024 * 1024;

    // A form-encoded POST of the form's fields.
    static std::shared_ptr<HttpRequest> Post(std::string url, const HttpForm& form);
    static std::shared_ptr<HttpRequest> Get(std::string url);

    HttpMethod Method() const { return method_; }
    const std::string& Url() const { return url_; }
    const std::string& Body() const { return body_; }
    // The fields of a POST's form, in order (empty for a GET).
    const std::vector<HttpForm::Field>& Fields() const { return fields_; }

    // Extra request headers, in order. Setting one again replaces its value. A POST carries the form
    // content type unless a header replaces it.
    void SetRequestHeader(std::string name, std::string value);
    const std::vector<std::pair<std::string, std::string>>& Headers() const { return headers_; }

    // Whole seconds for the whole transfer; 0 (or less) means the client's default.
    void SetTimeout(int seconds) { timeout_ = seconds; }
    int Timeout() const { return timeout_; }
    int EffectiveTimeoutSeconds() const { return timeout_ > 0 ? timeout_ : DefaultTimeoutSeconds; }

    // The body goes in chunks of unannounced length. Off by default.
    void SetChunkedTransfer(bool chunked) { chunked_ = chunked; }
    bool ChunkedTransfer() const { return chunked_; }
    // A POST with a body first asks the server whether to go on ("Expect: 100-continue"). On by default.
    void SetUseHttpContinue(bool useContinue) { useHttpContinue_ = useContinue; }
    bool UseHttpContinue() const { return useHttpContinue_; }

    // Hands the request to the installed client. A request goes out once; a second call does nothing.
    void Send();
    bool IsSent() const { return sent_; }

    bool IsDone() const { return result_ != HttpResult::InProgress; }
    HttpResult Result() const { return result_; }
    // 0 until an answer came.
    long ResponseCode() const { return responseCode_; }
    // The answer's body text (also for ProtocolError answers).
    const std::string& Text() const { return text_; }
    // What went wrong, empty on success.
    const std::string& Error() const { return error_; }

    // Raised once, on the main thread, when the request is done. Its handlers are dropped after that
    // raise, so a handler may hold the request itself.
    engine::Event<>& Completed() { return completed_; }

    // Main thread only, for clients: stores the outcome and raises Completed. The first completion
    // counts; later ones are ignored.
    void Complete(HttpResponse response);

  private:
    HttpRequest(HttpMethod method, std::string url) : method_(method), url_(std::move(url)) {}

    HttpMethod method_;
    std::string url_;
    std::string body_;
    std::vector<HttpForm::Field> fields_;
    std::vector<std::pair<std::string, std::string>> headers_;
    int timeout_ = 0;
    bool chunked_ = false;
    bool useHttpContinue_ = true;
    bool sent_ = false;

    HttpResult result_ = HttpResult::InProgress;
    long responseCode_ = 0;
    std::string text_;
    std::string error_;
    engine::Event<> completed_;
};

}  // namespace platform
