#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What kind of network the device can use right now. It says only that an interface is usable, not that
// any server answers.
enum class NetworkReachability : int { None = 0, MobileData = 1, LocalNetwork = 2 };

class Reachability {
  public:
    virtual ~Reachability() = default;
    virtual NetworkReachability Current() = 0;

    // The installed implementation, else the default (DefaultReachability).
    static Reachability& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<Reachability> reachability);
};

// The default: reads the operating system, unless a test has scripted the answer. Counts its readings.
class DefaultReachability : public Reachability {
  public:
    NetworkReachability Current() override;

    // Every later reading gives this kind, until ClearScript.
    void Script(NetworkReachability kind) { scripted_ = kind; }
    void ClearScript() { scripted_.reset(); }
    std::size_t ReadCount() const { return reads_; }

    // The process-wide default instance (the one Get hands out when nothing is installed).
    static DefaultReachability& Instance();

  private:
    std::optional<NetworkReachability> scripted_;
    std::size_t reads_ = 0;
};

// The pieces of the operating-system reading, apart so they can be checked on sample data.
struct NetworkInterfaceState {
    std::string Name;
    bool Up = false;  // administratively up and with its link running
    bool Loopback = false;
};

// Interfaces that carry at least one route that is up: from the text of /proc/net/route and of
// /proc/net/ipv6_route. IPv6 link-local and multicast routes do not count: every interface with IPv6 has
// them, whether or not it leads anywhere.
std::set<std::string> RoutedInterfaces(std::string_view ipv4Routes, std::string_view ipv6Routes);

// A local network when a usable non-mobile interface exists, else mobile data when a usable mobile
// interface exists (cellular modems: "ww*", "rmnet*", "ccmni*", "ppp*"), else none. Usable: up, not the
// loopback, and routed.
NetworkReachability ClassifyReachability(const std::vector<NetworkInterfaceState>& interfaces,
                                         const std::set<std::string>& routed);

// The operating system's reading: the interfaces, their flags and the routing tables.
NetworkReachability ReadSystemReachability();

}  // namespace platform
