#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WorkerThreads.h"

namespace platform {

// One ping. It is done once the reply came (Time is the round-trip in milliseconds), or once it failed or
// its time-out ran out (Time is negative). Its state changes only on the main thread.
class PingRequest {
  public:
    PingRequest(std::string address, int timeoutMilliseconds)
        : address_(std::move(address)), timeout_(timeoutMilliseconds) {}

    const std::string& Address() const { return address_; }
    int TimeoutMilliseconds() const { return timeout_; }
    bool IsDone() const { return done_; }
    // -1 while not done.
    int Time() const { return time_; }

    // Main thread only. The first completion counts; later ones are ignored.
    void Complete(int timeMilliseconds);

  private:
    std::string address_;
    int timeout_;
    bool done_ = false;
    int time_ = -1;
};

class Ping {
  public:
    virtual ~Ping() = default;
    // Pings a dotted IPv4 address. Anything else (an empty text, a host name) fails at once, without any
    // traffic. The result arrives on the main thread, at the start of a later frame.
    virtual std::shared_ptr<PingRequest> Start(const std::string& address, int timeoutMilliseconds) = 0;

    // The installed implementation, else the default (DefaultPing).
    static Ping& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<Ping> ping);
};

// True for a dotted-quad IPv4 address such as "192.0.2.1".
bool IsIPv4Address(std::string_view text);

// The default: an ICMP echo over an unprivileged ICMP datagram socket, where the system allows one to this
// process (otherwise the ping fails at once). Tests script it instead; every start is recorded.
class DefaultPing : public Ping {
  public:
    struct Call {
        std::string Address;
        int TimeoutMilliseconds = 0;
    };

    DefaultPing() = default;
    DefaultPing(const DefaultPing&) = delete;
    DefaultPing& operator=(const DefaultPing&) = delete;
    // Stops the system pings still waiting and waits for their threads.
    ~DefaultPing() override;

    std::shared_ptr<PingRequest> Start(const std::string& address, int timeoutMilliseconds) override;

    // Scripts for the pings started from now on (a valid address is still needed):
    // a reply with this round-trip time, delivered at the start of the next frame;
    void ScriptReply(int timeMilliseconds);
    // a failure (time -1), delivered at the start of the next frame;
    void ScriptFailure();
    // no answer at all until CompletePending;
    void ScriptNoReply();
    // back to the operating system.
    void UseSystem();

    // Completes every ping left waiting by ScriptNoReply, in start order, at once. Main thread only.
    std::size_t CompletePending(int timeMilliseconds);

    const std::vector<Call>& Calls() const { return calls_; }

    // The process-wide default instance (the one Get hands out when nothing is installed).
    static DefaultPing& Instance();

  private:
    enum class Mode { System, Reply, Failure, NoReply };

    void StartSystemPing(const std::shared_ptr<PingRequest>& request);

    Mode mode_ = Mode::System;
    int scriptedTime_ = 0;
    std::vector<Call> calls_;
    std::vector<std::shared_ptr<PingRequest>> pending_;
    detail::WorkerThreads workers_;
};

// One echo request and its reply over an ICMP datagram socket: the round-trip in whole milliseconds, or
// -1 when the socket is refused, the send fails or no reply came within the time-out. Blocks; gives up
// early when stop is requested.
int SystemPingOnce(const std::string& address, int timeoutMilliseconds, std::stop_token stop);

}  // namespace platform
