#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/WorkerThreads.h"
#include "platform/http/HttpRequest.h"

namespace platform {

// Sends HTTP requests off the main thread and completes them on it, at the start of a later frame.
class HttpClient {
  public:
    virtual ~HttpClient() = default;
    virtual void Send(std::shared_ptr<HttpRequest> request) = 0;

    // The installed implementation, else the default (DefaultHttpClient).
    static HttpClient& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<HttpClient> client);
};

// What a request asked for, as the default client records it.
struct HttpCall {
    HttpMethod Method = HttpMethod::Get;
    std::string Url;
    std::vector<HttpForm::Field> Fields;
    std::string Body;
    std::vector<std::pair<std::string, std::string>> Headers;
    int TimeoutSeconds = 0;
    bool ChunkedTransfer = false;
    bool UseHttpContinue = true;

    // The first form field of that name, or nullptr.
    const std::string* Field(std::string_view name) const;
};

// The default: libcurl, one worker thread per request, with certificate and host-name verification
// always on, http and https only, no redirects followed and never a proxy for loopback addresses. Every
// request is recorded. Tests script answers instead of the network:
//   Script(path, answer)  answers requests whose URL path ends with `path` (the longest scripted path
//                         wins); several answers for one path are given in turn, the last one repeats;
//   ScriptPending(path)   leaves such requests waiting until CompletePending;
// and once anything is scripted, a request for a path without a script fails as a connection error.
// Scripted answers arrive at the start of the next frame. A process-state reset stops the transfers still
// running and waits for their threads; their completions never come.
class DefaultHttpClient : public HttpClient {
  public:
    DefaultHttpClient() = default;
    DefaultHttpClient(const DefaultHttpClient&) = delete;
    DefaultHttpClient& operator=(const DefaultHttpClient&) = delete;
    ~DefaultHttpClient() override;

    void Send(std::shared_ptr<HttpRequest> request) override;

    void Script(std::string path, HttpResponse answer);
    void ScriptPending(std::string path);
    // Back to the network; the scripts go.
    void UseNetwork();
    bool IsScripted() const { return scripted_; }

    // Completes the requests left waiting by ScriptPending, in send order, at once. Main thread only.
    std::size_t CompletePending(const HttpResponse& answer);
    std::size_t PendingCount() const { return pending_.size(); }

    // Blocks until every transfer under way has handed its answer to the main thread (delivered at the next
    // frame's start), or until `limit`; true when none is left running. Main thread only.
    bool AwaitTransfers(std::chrono::steady_clock::duration limit) const { return workers_.AwaitAll(limit); }

    // The most recent calls, oldest first; only the last MaxRecordedCalls are kept, so a long-running
    // application does not gather every body it ever sent.
    static constexpr std::size_t MaxRecordedCalls = 64;
    const std::deque<HttpCall>& Calls() const { return calls_; }
    // The recorded calls whose URL path ends with `path`.
    std::vector<HttpCall> CallsTo(std::string_view path) const;
    void ClearCalls() { calls_.clear(); }

    // The process-wide default instance (the one Get hands out when nothing is installed).
    static DefaultHttpClient& Instance();

  private:
    struct ScriptEntry {
        bool pending = false;
        std::deque<HttpResponse> answers;
    };
    ScriptEntry* FindScript(std::string_view url);
    void StartTransfer(const std::shared_ptr<HttpRequest>& request, const HttpCall& call);

    bool scripted_ = false;
    std::map<std::string, ScriptEntry, std::less<>> scripts_;
    std::vector<std::shared_ptr<HttpRequest>> pending_;
    std::deque<HttpCall> calls_;
    bool startedTransfers_ = false;
    detail::WorkerThreads workers_;
};

// The path part of a URL (between the host and any query or fragment); "/" when it has none.
std::string_view UrlPath(std::string_view url);

}  // namespace platform
