/*
 * Works out whether the device has a local network, mobile data or neither from the system's
 * interface list and routing tables. ReadSystemReachability gathers the interfaces with their
 * flags, RoutedInterfaces turns the two /proc tables into a set of names, and ClassifyReachability
 * joins both by name. Nothing is cached: each unscripted Current repeats the whole reading on the
 * calling thread. The table parsers skip lines they cannot read instead of failing.
 */
#include "platform/network/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<Reachability, DefaultReachability>;

constexpr unsigned kRouteUp = 0x1;  // RTF_UP

std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string field;
    while (in >> field) out.push_back(field);
    return out;
}

// Takes up to 16 digits, as many as 64 bits hold, without a 0x prefix: "0003" gives 3. After a
// false return, value may hold a partial number.
bool ParseHex(const std::string& text, unsigned long long& value) {
    if (text.empty() || text.size() > 16) return false;
    value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return true;
}

template <class F>
void ForEachLine(std::string_view text, F&& f) {
    std::size_t start = 0;
    // Text after the last newline still counts as a line, but a final newline adds no empty one.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        f(text.substr(start, end - start));
        start = end + 1;
    }
}

bool IsMobileInterface(std::string_view name) {
    for (std::string_view prefix : {"ww", "rmnet", "ccmni", "ppp"})
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

std::string ReadFile(const char* path) {
    std::ifstream in(path);
    // A file that cannot be opened reads as empty, so that table adds no routes and the other
    // still counts.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

Reachability& Reachability::Get() {
    return Slot::Get();
}
void Reachability::Install(std::shared_ptr<Reachability> reachability) {
    Slot::Install(std::move(reachability));
}

DefaultReachability& DefaultReachability::Instance() {
    return Slot::DefaultInstance();
}

NetworkReachability DefaultReachability::Current() {
    // Scripted answers count as readings too.
    ++reads_;
    if (scripted_) return *scripted_;
    return ReadSystemReachability();
}

std::set<std::string> RoutedInterfaces(std::string_view ipv4Routes, std::string_view ipv6Routes) {
    std::set<std::string> routed;
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT, after a header line.
    ForEachLine(ipv4Routes, [&](std::string_view line) {
        auto f = Fields(line);
        unsigned long long flags = 0;
        // In the header the fourth field is "Flags": F passes as a hex digit, l does not, so the
        // line is skipped.
        if (f.size() < 4 || !ParseHex(f[3], flags)) return;  // the header has no hex flags
        if (flags & kRouteUp) routed.insert(f[0]);
    });
    // Destination PrefixLen Source SourcePrefixLen NextHop Metric RefCnt Use Flags Device, no header.
    ForEachLine(ipv6Routes, [&](std::string_view line) {
        auto f = Fields(line);
        unsigned long long flags = 0;
        if (f.size() < 10 || f[0].size() != 32 || !ParseHex(f[8], flags)) return;
        if (!(flags & kRouteUp)) return;
        const std::string& dest = f[0];
        bool multicast = dest.compare(0, 2, "ff") == 0;
        // Link-local is fe80::/10: the top ten bits are fixed, so the third hex digit runs from 8
        // to b.
        bool linkLocal = dest.compare(0, 3, "fe8") == 0 || dest.compare(0, 3, "fe9") == 0 ||
                         dest.compare(0, 3, "fea") == 0 || dest.compare(0, 3, "feb") == 0;
        if (!multicast && !linkLocal) routed.insert(f[9]);
    });
    return routed;
}

NetworkReachability ClassifyReachability(const std::vector<NetworkInterfaceState>& interfaces,
                                         const std::set<std::string>& routed) {
    bool mobile = false;
    for (const auto& i : interfaces) {
        if (!i.Up || i.Loopback || !routed.contains(i.Name)) continue;
        // One usable non-mobile interface settles the answer; a mobile one is only remembered, so
        // with rmnet0 and wlan0 both usable the result is LocalNetwork in either order.
        if (!IsMobileInterface(i.Name)) return NetworkReachability::LocalNetwork;
        mobile = true;
    }
    return mobile ? NetworkReachability::MobileData : NetworkReachability::None;
}

NetworkReachability ReadSystemReachability() {
    std::map<std::string, NetworkInterfaceState> byName;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::None;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        // getifaddrs gives an entry for each address, so one interface can appear several times;
        // entries with the same name are merged here.
        auto& state = byName[a->ifa_name];
        state.Name = a->ifa_name;
        unsigned flags = a->ifa_flags;
        state.Up = state.Up || ((flags & IFF_UP) && (flags & IFF_RUNNING));
        state.Loopback = state.Loopback || (flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);

    std::vector<NetworkInterfaceState> interfaces;
    for (auto& [name, state] : byName) interfaces.push_back(std::move(state));
    return ClassifyReachability(
        interfaces, RoutedInterfaces(ReadFile("/proc/net/route"), ReadFile("/proc/net/ipv6_route")));
}

}  // namespace platform
