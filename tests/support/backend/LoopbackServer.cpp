/*
 * Runs an HTTP server on the loopback address and lets a test script its answers and inspect what
 * arrived. GET and POST requests all go through Impl::Handle on the HTTP library's threads, while
 * the test's own thread calls the public methods. Both sides meet in the maps, flags and request
 * list of Impl, guarded by one mutex, with one condition variable for arrivals and releases. A
 * request is recorded, then perhaps held, then answered by a handler, a fixed answer or a 404, in
 * that order of preference.
 */
#include "tests/support/backend/LoopbackServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/core/Engine.h"
#include "platform/http/HttpForm.h"

namespace testsupport::backend {
namespace {

// The size check must come first, since std::equal reads as many characters from b as a has. The
// casts matter because std::tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// An absent header and one with an empty value both give ""; HasHeader tells them apart.
std::string ReceivedRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : Headers)
        if (SameName(key, name)) return value;
    return {};
}

bool ReceivedRequest::HasHeader(std::string_view name) const {
    return std::any_of(Headers.begin(), Headers.end(),
                       [name](const auto& h) { return SameName(h.first, name); });
}

// Field names are compared exactly, unlike header names. The pointer leads into Fields, so it is
// valid only while this request lives and its Fields are unchanged.
const std::string* ReceivedRequest::Field(std::string_view name) const {
    for (const auto& [key, value] : Fields)
        if (key == name) return &value;
    return nullptr;
}

struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    // Held requests and WaitForRequests both sleep on this with different conditions, so it is
    // signalled with notify_all; notify_one could wake the wrong waiter.
    mutable std::condition_variable changed;
    std::map<std::string, LoopbackAnswer> answers;
    std::map<std::string, Handler> handlers;
    // Handlers run one at a time, outside the lock that guards the records.
    std::mutex serving;
    bool recording = true;
    std::set<std::string> held;
    bool released = false;
    bool stopping = false;
    std::vector<ReceivedRequest> requests;

    void Handle(const httplib::Request& req, httplib::Response& res) {
        ReceivedRequest received;
        received.Method = req.method;
        received.Path = req.path;
        received.Body = req.body;
        for (const auto& [key, value] : req.headers) received.Headers.emplace_back(key, value);
        // The whole header value is compared, letter case aside; for other content types Fields
        // stays empty and the handler has Body to read.
        if (SameName(req.get_header_value("Content-Type"), platform::HttpForm::ContentType))
            received.Fields = platform::DecodeForm(req.body);

        std::unique_lock lock(mutex);
        // Recording comes before the hold, so a test can wait for a held request to arrive and
        // then release it.
        if (recording) requests.push_back(received);
        changed.notify_all();
        // The wait gives up the mutex, so other requests and the test's calls go on meanwhile.
        // After a minute the request is answered even without a release.
        if (held.count(req.path))
            changed.wait_for(lock, std::chrono::minutes(1), [this] { return released || stopping; });
        LoopbackAnswer answer;
        // The lookup follows the wait, so an answer scripted while the request was held is the one
        // it gets.
        if (const auto handler = handlers.find(req.path); handler != handlers.end()) {
            // The handler is copied under the lock, so a Serve call that replaces the entry cannot
            // destroy the function while it runs. Unlocking before the call lets the handler use
            // this server's own methods, which take the same mutex.
            const Handler serve = handler->second;
            lock.unlock();
            std::lock_guard one(serving);
            answer = serve(received);
        } else if (const auto it = answers.find(req.path); it != answers.end()) {
            answer = it->second;
        } else {
            res.status = 404;
            return;
        }
        res.status = answer.Status;
        res.set_content(answer.Body, answer.ContentType.c_str());
    }
};

LoopbackServer::LoopbackServer() : LoopbackServer(0) {}

LoopbackServer::LoopbackServer(int port) : impl_(std::make_unique<Impl>()) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { impl_->Handle(req, res); };
    impl_->server.Get(".*", handler);
    impl_->server.Post(".*", handler);
    if (port == 0) {
        impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    } else if (impl_->server.bind_to_port("127.0.0.1", port)) {
        impl_->port = port;
    }
    // A failed bind to a free port gives a negative number and a failed bind to a fixed port
    // leaves 0, so one test covers both. Throwing here, before the thread starts, leaves no
    // running thread to join.
    if (impl_->port <= 0)
        throw std::runtime_error("the loopback server could not bind to 127.0.0.1" +
                                 (port == 0 ? std::string() : ":" + std::to_string(port)));
    // The socket is bound and listening already: connections made before the loop runs wait in its backlog.
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // A stop before the loop runs would be lost, and the loop would never end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!impl_->server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Held requests are woken before the join, because the listening loop waits for its workers and a
// held one could delay the end by up to a minute. The flag is set under the mutex so that a
// request about to sleep cannot miss it.
LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->changed.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int LoopbackServer::Port() const {
    return impl_->port;
}

std::string LoopbackServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}

// Replaces an earlier answer for the path, but a handler on the same path still goes first.
void LoopbackServer::Answer(std::string path, LoopbackAnswer answer) {
    std::lock_guard lock(impl_->mutex);
    impl_->answers[std::move(path)] = std::move(answer);
}

void LoopbackServer::Serve(std::string path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handlers[std::move(path)] = std::move(handler);
}

void LoopbackServer::SetRecording(bool record) {
    std::lock_guard lock(impl_->mutex);
    impl_->recording = record;
}

// There is one released flag for all paths, and paths stay in held after a release. Release
// therefore frees them all, and the next Hold makes requests to the earlier paths wait again too.
void LoopbackServer::Hold(std::string path) {
    std::lock_guard lock(impl_->mutex);
    impl_->held.insert(std::move(path));
    impl_->released = false;
}

void LoopbackServer::Release() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->released = true;
    }
    impl_->changed.notify_all();
}

// Returns a copy, so the caller can walk through it while further requests arrive.
std::vector<ReceivedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

std::size_t LoopbackServer::RequestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests.size();
}

// n counts all requests recorded so far, not those since the call: with 2 recorded, waiting for
// one more takes n = 3. Requests that arrive while recording is off do not count.
bool LoopbackServer::WaitForRequests(std::size_t n, std::chrono::milliseconds limit) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, limit, [this, n] { return impl_->requests.size() >= n; });
}

// The condition is tested before the first frame, so one that already holds runs no frame. Each
// frame adds 1/60 s of game time however long it really took, while the limit is measured on the
// real clock.
bool PumpFramesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        engine::Engine::RunFrame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport::backend
