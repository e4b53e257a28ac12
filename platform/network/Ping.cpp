/*
 * Sends ICMP echoes, or plays scripted answers in their place, and hands back a PingRequest that
 * the caller checks until it is done. DefaultPing::Start records the call, completes a bad address
 * at once and otherwise follows the current mode. A scripted result goes through Engine::Post, an
 * unanswered ping waits in pending_, and a system ping blocks a worker thread in SystemPingOnce.
 * That worker leaves the request's state alone: it posts the time to a shared inbox, whose handler
 * calls Complete.
 */
#include "platform/network/Ping.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "engine/core/Engine.h"
#include "platform/MainThreadInbox.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<Ping, DefaultPing>;

// The shared pointer keeps the request alive until its time is delivered, even when the caller has
// dropped it.
struct Result {
    std::shared_ptr<PingRequest> request;
    int time;
};

// Made with the first system ping.
detail::MainThreadInbox<Result>& TheInbox() {
    static auto& inbox =
        detail::MainThreadInbox<Result>::Create([](Result& r) { r.request->Complete(r.time); });
    return inbox;
}

struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
};

// Adds the bytes as big-endian 16-bit words, folds the carries back into the low half and returns
// the complement in network order. The bytes 08 00 00 01 add up to 0x0801 and give 0xf7fe.
std::uint16_t Checksum(const unsigned char* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (size % 2) sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    return htons(static_cast<std::uint16_t>(~sum));
}
}  // namespace

void PingRequest::Complete(int timeMilliseconds) {
    if (done_) return;
    done_ = true;
    time_ = timeMilliseconds;
}

Ping& Ping::Get() {
    return Slot::Get();
}
void Ping::Install(std::shared_ptr<Ping> ping) {
    Slot::Install(std::move(ping));
}

bool IsIPv4Address(std::string_view text) {
    // inet_pton accepts only the full dotted-quad form, which is what we want; it needs a terminated text.
    if (text.empty() || text.size() > 15) return false;
    std::string copy(text);
    in_addr addr{};
    return inet_pton(AF_INET, copy.c_str(), &addr) == 1;
}

DefaultPing& DefaultPing::Instance() {
    return Slot::DefaultInstance();
}

DefaultPing::~DefaultPing() {
    // A thread gives up within one poll slice of the stop request.
    workers_.StopAll();
}

std::shared_ptr<PingRequest> DefaultPing::Start(const std::string& address, int timeoutMilliseconds) {
    // Recorded before the address check, so Calls also lists pings that fail at once.
    calls_.push_back({address, timeoutMilliseconds});
    auto request = std::make_shared<PingRequest>(address, timeoutMilliseconds);
    if (!IsIPv4Address(address)) {
        request->Complete(-1);
        return request;
    }
    switch (mode_) {
        case Mode::Reply:
        case Mode::Failure: {
            // The time is fixed here, so a script changed before the post runs does not affect
            // this ping.
            int time = mode_ == Mode::Reply ? scriptedTime_ : -1;
            engine::Engine::Post([request, time] { request->Complete(time); });
            break;
        }
        case Mode::NoReply:
            pending_.push_back(request);
            break;
        case Mode::System:
            StartSystemPing(request);
            break;
    }
    return request;
}

void DefaultPing::ScriptReply(int timeMilliseconds) {
    mode_ = Mode::Reply;
    scriptedTime_ = timeMilliseconds;
}
void DefaultPing::ScriptFailure() {
    mode_ = Mode::Failure;
}
void DefaultPing::ScriptNoReply() {
    mode_ = Mode::NoReply;
}
void DefaultPing::UseSystem() {
    mode_ = Mode::System;
}

std::size_t DefaultPing::CompletePending(int timeMilliseconds) {
    auto pending = std::exchange(pending_, {});
    for (auto& request : pending) request->Complete(timeMilliseconds);
    return pending.size();
}

void DefaultPing::StartSystemPing(const std::shared_ptr<PingRequest>& request) {
    // Fetched on the calling thread, so the inbox exists before this worker can post to it.
    auto& inbox = TheInbox();
    workers_.Start([&inbox, request](std::stop_token stop) {
        const int time = SystemPingOnce(request->Address(), request->TimeoutMilliseconds(), stop);
        // After a stop the result is dropped and the request stays not done.
        if (!stop.stop_requested()) inbox.Post({request, time});
    });
}

int SystemPingOnce(const std::string& address, int timeoutMilliseconds, std::stop_token stop) {
    using Clock = std::chrono::steady_clock;
    in_addr target{};
    if (!IsIPv4Address(address) || inet_pton(AF_INET, address.c_str(), &target) != 1) return -1;

    // The ICMP datagram socket needs no privilege where net.ipv4.ping_group_range admits our group;
    // elsewhere it is refused, and the ping simply fails.
    Socket s;
    s.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (s.fd < 0) return -1;

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = target;

    static constexpr std::uint16_t kSequence = 1;
    unsigned char packet[sizeof(icmphdr) + 16] = {};
    icmphdr header{};
    header.type = ICMP_ECHO;
    header.code = 0;
    header.un.echo.sequence = htons(kSequence);  // the kernel sets the identifier of a datagram socket
    std::memcpy(packet, &header, sizeof(header));
    for (std::size_t i = sizeof(header); i < sizeof(packet); ++i) packet[i] = static_cast<unsigned char>(i);
    // The checksum is taken while its own field is still zero, so the header is copied in twice:
    // once to be summed, once with the result.
    header.checksum = Checksum(packet, sizeof(packet));
    std::memcpy(packet, &header, sizeof(header));

    const auto start = Clock::now();
    if (::sendto(s.fd, packet, sizeof(packet), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) < 0)
        return -1;

    const auto deadline = start + std::chrono::milliseconds(std::max(timeoutMilliseconds, 0));
    while (!stop.stop_requested()) {
        auto now = Clock::now();
        if (now > deadline) return -1;
        // Rounded down to whole milliseconds: with 120 ms left poll waits up to 50, with 30 left
        // up to 30, and below 1 ms it returns at once until the deadline passes.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        pollfd p{s.fd, POLLIN, 0};
        // Short slices, so a stop request is seen soon.
        int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 50)));
        if (ready < 0) return -1;
        if (ready == 0) continue;
        unsigned char reply[1500];
        ssize_t got = ::recv(s.fd, reply, sizeof(reply), 0);
        // A failed recv returns -1; the cast keeps the comparison signed, so that counts as too
        // short instead of passing as a huge size.
        if (got < static_cast<ssize_t>(sizeof(icmphdr))) continue;
        icmphdr answer{};
        std::memcpy(&answer, reply, sizeof(answer));
        if (answer.type != ICMP_ECHOREPLY || ntohs(answer.un.echo.sequence) != kSequence) continue;
        // A reply in under 1 ms gives 0, which is a success; only negative times mean failure.
        auto rtt = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        return static_cast<int>(rtt);
    }
    return -1;
}

}  // namespace platform
