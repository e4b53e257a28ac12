/*
 * Carries HTTP requests over libcurl on worker threads, or answers them from a script. Send copies
 * the request into an HttpCall, records it and picks the path: a real transfer comes back through
 * the main-thread inbox, a scripted answer is posted to the engine, and a held request waits for
 * CompletePending. Each of these ends in the request's Complete, unless the client is destroyed
 * first and withdraws its transfers. A worker handles its own copy of the call and uses the client
 * pointer only as a tag, so the recorded calls and scripts stay with the sending side.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stop_token>

#include "engine/core/Engine.h"
#include "engine/text/Ascii.h"
#include "platform/MainThreadInbox.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<HttpClient, DefaultHttpClient>;

// A finished transfer, handed from its thread to the main thread. The client that started it removes what
// it left in the inbox once its threads are joined.
struct Completion {
    // Only compared, never followed, when a client withdraws its own completions.
    const DefaultHttpClient* owner;
    std::shared_ptr<HttpRequest> request;
    HttpResponse response;
};

// Made with the first transfer.
detail::MainThreadInbox<Completion>& TheInbox() {
    // One inbox serves all clients, which is why each completion names its owner.
    static auto& inbox = detail::MainThreadInbox<Completion>::Create(
        [](Completion& c) { c.request->Complete(std::move(c.response)); });
    return inbox;
}

void EnsureCurl() {
    // The global set-up must run once, before any transfer thread uses libcurl.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The state of one transfer. libcurl keeps raw pointers to it and to its error buffer, so it must
// stay in place until the easy handle is cleaned up.
struct Transfer {
    HttpCall call;
    std::string received;
    bool tooLarge = false;
    std::size_t sent = 0;
    char error[CURL_ERROR_SIZE] = {};
};

std::size_t OnReceive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // An answer of exactly MaxResponseBytes still passes. A piece that would go beyond it is
    // dropped whole.
    if (t->received.size() + bytes > HttpRequest::MaxResponseBytes) {
        // Lets RunTransfer tell this stop from other write errors.
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->received.append(data, bytes);
    return bytes;
}

std::size_t OnSend(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t room = size * count;
    const std::size_t left = t->call.Body.size() - t->sent;
    // libcurl calls again until it gets 0. A body of 10 bytes with room for 4 goes out as 4, 4 and
    // 2, and the next call returns 0, which marks the end.
    const std::size_t bytes = std::min(room, left);
    std::memcpy(buffer, t->call.Body.data() + t->sent, bytes);
    t->sent += bytes;
    return bytes;
}

bool HasHeader(const HttpCall& call, std::string_view name) {
    return std::any_of(call.Headers.begin(), call.Headers.end(),
                       [name](const auto& h) { return engine::Ascii::EqualsIgnoringCase(h.first, name); });
}

// Runs one transfer to its end, or until stop is requested (then the answer does not matter).
HttpResponse RunTransfer(const HttpCall& call, std::stop_token stop) {
    Transfer t{call, {}, false, 0, {}};
    CURL* easy = curl_easy_init();
    if (!easy) return HttpResponse::ConnectionFailure("the transfer could not be set up");

    // Each append returns the list's head. libcurl does not copy the list, so it is freed only
    // after the easy handle.
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : call.Headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    // A header with nothing after its colon, such as "Expect:", tells libcurl to leave that header
    // out.
    if (call.Method == HttpMethod::Post) {
        if (!HasHeader(call, "Content-Type"))
            headers =
                curl_slist_append(headers, ("Content-Type: " + std::string(HttpForm::ContentType)).c_str());
        // Our own switch decides, whatever the body's size: libcurl would otherwise decide by size.
        headers = curl_slist_append(
            headers, call.UseHttpContinue && !call.Body.empty() ? "Expect: 100-continue" : "Expect:");
        if (call.ChunkedTransfer) headers = curl_slist_append(headers, "Transfer-Encoding: chunked");
    }

    curl_easy_setopt(easy, CURLOPT_URL, call.Url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: a 302 comes back as the answer, with its own status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // The peer's certificate and its name are always checked against the system's trust store.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Loopback hosts are reached directly even when the environment names a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    // Keeps libcurl from using signals for its timeouts, which does not suit a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(call.TimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnReceive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (call.Method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // In a chunked post libcurl pulls the body through OnSend. Otherwise it reads straight
        // from call.Body, which it does not copy and which must therefore outlive the transfer;
        // the explicit size lets a body contain zero bytes.
        if (call.ChunkedTransfer) {
            curl_easy_setopt(easy, CURLOPT_READFUNCTION, &OnSend);
            curl_easy_setopt(easy, CURLOPT_READDATA, &t);
        } else {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.Body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, call.Body.c_str());
        }
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    CURLcode code = CURLE_OK;
    // The multi interface is used for this single transfer because its poll can be woken from
    // another thread.
    CURLM* multi = curl_multi_init();
    if (!multi) {
        code = CURLE_OUT_OF_MEMORY;
    } else {
        curl_multi_add_handle(multi, easy);
        {
            // A stop request wakes the poll at once, so a reset never waits for a slow server.
            std::stop_callback wake(stop, [multi] { curl_multi_wakeup(multi); });
            int running = 1;
            // A stop before the transfer is done leaves code at CURLE_OK, so the response then
            // says nothing about success.
            while (!stop.stop_requested()) {
                if (curl_multi_perform(multi, &running) != CURLM_OK) {
                    code = CURLE_FAILED_INIT;
                    break;
                }
                if (running == 0) break;
                // Returns on socket activity, on a wake-up, or after a second at the latest.
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
            }
            int left = 0;
            // curl_multi_perform reports only failures of the multi handle. How the transfer
            // itself ended is found in this message, and without reading it a refused connection
            // would look like success.
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) code = msg->data.result;
        }
        // The stop callback ended with the block above, and its destructor waits for a callback
        // that is running, so no wake-up can reach the handle after it is freed.
        curl_multi_remove_handle(multi, easy);
        curl_multi_cleanup(multi);
    }

    long status = 0;
    // Must be read before the clean-up; it stays 0 if no response arrived.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);

    if (code == CURLE_OK) return HttpResponse::Answer(status, std::move(t.received));
    if (t.tooLarge) {
        HttpResponse r;
        r.Result = HttpResult::DataProcessingError;
        r.ResponseCode = status;
        r.Error = "the answer is longer than " + std::to_string(HttpRequest::MaxResponseBytes) + " bytes";
        return r;
    }
    if (code == CURLE_OPERATION_TIMEDOUT) return HttpResponse::TimedOut();
    // The buffer holds the more detailed text but can be empty, in which case the general text for
    // the code is used.
    return HttpResponse::ConnectionFailure(t.error[0] ? std::string(t.error)
                                                      : std::string(curl_easy_strerror(code)));
}

// A plain comparison of endings: the script "/login" matches "/v1/login", and an empty script
// matches every path.
bool PathMatches(std::string_view path, std::string_view scripted) {
    return path.size() >= scripted.size() && path.substr(path.size() - scripted.size()) == scripted;
}

}  // namespace

HttpClient& HttpClient::Get() {
    return Slot::Get();
}
void HttpClient::Install(std::shared_ptr<HttpClient> client) {
    Slot::Install(std::move(client));
}

const std::string* HttpCall::Field(std::string_view name) const {
    for (const auto& [fieldName, value] : Fields)
        if (fieldName == name) return &value;
    return nullptr;
}

std::string_view UrlPath(std::string_view url) {
    std::size_t start = 0;
    if (const std::size_t scheme = url.find("://"); scheme != std::string_view::npos) start = scheme + 3;
    const std::size_t slash = url.find('/', start);
    if (slash == std::string_view::npos) return "/";
    std::string_view path = url.substr(slash);
    if (const std::size_t end = path.find_first_of("?#"); end != std::string_view::npos)
        path = path.substr(0, end);
    return path;
}

DefaultHttpClient& DefaultHttpClient::Instance() {
    return Slot::DefaultInstance();
}

DefaultHttpClient::~DefaultHttpClient() {
    workers_.StopAll();  // each thread sees its stop request at once
    // Keeps a client that never started a transfer from creating the inbox just to search it.
    if (!startedTransfers_) return;
    // The requests are released here, on the main thread and without being completed.
    TheInbox().Withdraw([this](const Completion& c) { return c.owner == this; });
}

void DefaultHttpClient::Send(std::shared_ptr<HttpRequest> request) {
    if (!request) return;
    HttpCall call;
    call.Method = request->Method();
    call.Url = request->Url();
    call.Fields = request->Fields();
    call.Body = request->Body();
    call.Headers = request->Headers();
    call.TimeoutSeconds = request->EffectiveTimeoutSeconds();
    call.ChunkedTransfer = request->ChunkedTransfer();
    call.UseHttpContinue = request->UseHttpContinue();
    // Recorded before the path is chosen, so scripted, held and real requests are all listed.
    // Beyond MaxRecordedCalls the oldest is dropped.
    calls_.push_back(call);
    if (calls_.size() > MaxRecordedCalls) calls_.pop_front();

    if (!scripted_) {
        StartTransfer(request, call);
        return;
    }
    ScriptEntry* entry = FindScript(call.Url);
    if (entry && entry->pending) {
        pending_.push_back(std::move(request));
        return;
    }
    // In scripted mode a URL without a matching script gets this failure and does not go to the
    // network.
    HttpResponse answer = HttpResponse::ConnectionFailure("Cannot connect to destination host");
    if (entry && !entry->answers.empty()) {
        answer = entry->answers.front();
        // The last answer stays and repeats: with A and B scripted, three requests get A, B, B.
        if (entry->answers.size() > 1) entry->answers.pop_front();
    }
    engine::Engine::Post([request = std::move(request), answer = std::move(answer)]() mutable {
        request->Complete(std::move(answer));
    });
}

void DefaultHttpClient::Script(std::string path, HttpResponse answer) {
    scripted_ = true;
    ScriptEntry& entry = scripts_[std::move(path)];
    // Ends the holding of later requests. Those already held stay in pending_ until
    // CompletePending.
    entry.pending = false;
    entry.answers.push_back(std::move(answer));
}

void DefaultHttpClient::ScriptPending(std::string path) {
    scripted_ = true;
    ScriptEntry& entry = scripts_[std::move(path)];
    entry.pending = true;
    // Drops the queued answers, so that a later Script starts a new queue.
    entry.answers.clear();
}

void DefaultHttpClient::UseNetwork() {
    scripted_ = false;
    scripts_.clear();
}

std::size_t DefaultHttpClient::CompletePending(const HttpResponse& answer) {
    // Emptied first, so a request sent and held during Complete joins the new list and waits for
    // the next call.
    auto pending = std::exchange(pending_, {});
    for (auto& request : pending) request->Complete(answer);
    return pending.size();
}

std::vector<HttpCall> DefaultHttpClient::CallsTo(std::string_view path) const {
    std::vector<HttpCall> found;
    for (const auto& call : calls_)
        if (PathMatches(UrlPath(call.Url), path)) found.push_back(call);
    return found;
}

DefaultHttpClient::ScriptEntry* DefaultHttpClient::FindScript(std::string_view url) {
    const std::string_view path = UrlPath(url);
    ScriptEntry* best = nullptr;
    std::size_t bestLength = 0;
    for (auto& [scripted, entry] : scripts_) {
        // The longest match wins: for "/v1/login" the script "/v1/login" beats "/login", whatever
        // the order of the scripts. The test on best lets an empty script of length 0 match when
        // nothing else does.
        if (PathMatches(path, scripted) && (!best || scripted.size() > bestLength)) {
            best = &entry;
            bestLength = scripted.size();
        }
    }
    return best;
}

void DefaultHttpClient::StartTransfer(const std::shared_ptr<HttpRequest>& request, const HttpCall& call) {
    // libcurl and the inbox are both ready before the thread that uses them starts.
    EnsureCurl();
    auto& inbox = TheInbox();
    startedTransfers_ = true;
    // The thread always hands its request back, so that the request is only ever released on the main
    // thread: by the inbox's delivery, or by this client's destructor when it was stopped.
    workers_.Start([this, &inbox, request, call](std::stop_token stop) mutable {
        HttpResponse response = RunTransfer(call, stop);
        inbox.Post({this, std::move(request), std::move(response)});
    });
}

}  // namespace platform
