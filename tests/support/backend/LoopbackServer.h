#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport::backend {

// What the loopback server received, in arrival order.
struct ReceivedRequest {
    std::string Method;
    std::string Path;
    std::string Body;
    std::vector<std::pair<std::string, std::string>> Headers;
    // The decoded fields of a form-encoded body, in order.
    std::vector<std::pair<std::string, std::string>> Fields;

    // The first header of that name (any letter case), or "" when absent.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
    // The first form field of that name, or nullptr.
    const std::string* Field(std::string_view name) const;
};

struct LoopbackAnswer {
    int Status = 200;
    std::string Body;
    std::string ContentType = "application/json";
};

// An HTTP server on 127.0.0.1 and a free port, for tests of real transfers: it records every request and
// answers each path as scripted (404 with an empty body where nothing is scripted). Answers for a held
// path wait until Release or until the server stops. Nothing listens beyond the loopback address.
class LoopbackServer {
  public:
    // On a free port.
    LoopbackServer();
    // On the given port (0: a free one); std::runtime_error when it cannot be bound.
    explicit LoopbackServer(int port);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;

    // The answer to GET and POST requests of this exact path, from now on.
    void Answer(std::string path, LoopbackAnswer answer);
    // Requests of this exact path are answered by the handler, from now on; it runs on the server's
    // thread, one request at a time.
    using Handler = std::function<LoopbackAnswer(const ReceivedRequest&)>;
    void Serve(std::string path, Handler handler);
    // Whether requests are kept for Requests() (on by default; a long-running server turns it off).
    void SetRecording(bool record);
    // Requests of this path wait (up to a minute) before they are answered.
    void Hold(std::string path);
    void Release();

    std::vector<ReceivedRequest> Requests() const;
    std::size_t RequestCount() const;
    // Waits, in real time, until at least n requests arrived; false when the limit ran out first.
    bool WaitForRequests(std::size_t n, std::chrono::milliseconds limit) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Runs engine frames (1/60 s on the manual clock) until `done` is true or `limit` of real time has
// passed, yielding the processor a little between frames, for waits on real transfers. True when done.
bool PumpFramesUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace testsupport::backend
