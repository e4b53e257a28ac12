/*
 * Checks how routing tables and interface states turn into one of three answers: no network,
 * mobile data or local network. RoutedInterfaces picks the interface names out of the table texts,
 * ClassifyReachability weighs those names against the interfaces' states, and Reachability serves
 * the result. That service can be scripted or replaced, and a process reset brings the default
 * back.
 */
#include "platform/network/Reachability.h"

#include "tests/support/EngineFixture.h"

namespace {
using platform::NetworkReachability;

class ReachabilityTest : public testsupport::EngineTest {};

// Laid out like Linux's IPv4 route table. The lowest bit of Flags means that the route is up: eth0
// has 0003 and counts, wlan0 has 0000 and is dropped.
constexpr const char* kIpv4Routes =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
    "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
    "wlan0\t000200C0\t00000000\t0000\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
// Here all three routes are up, the last number before the name being the flags, so the
// destination decides: fe80 is link-local and ff00 multicast, which lead nowhere beyond the link,
// and wwan0 alone remains.
constexpr const char* kIpv6Routes =
    "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000001 00000000 00000001     wlan1\n"
    "ff000000000000000000000000000000 08 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000001 00000000 00000001     wlan2\n"
    "20010db8000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000001 00000000 00000001     wwan0\n";

TEST_F(ReachabilityTest, RoutedInterfacesKeepOnlyUpRoutesThatLeadSomewhere) {
    auto routed = platform::RoutedInterfaces(kIpv4Routes, kIpv6Routes);
    EXPECT_EQ(routed, (std::set<std::string>{"eth0", "wwan0"}));
    // Empty tables and lines with too few fields give an empty set and no error.
    EXPECT_TRUE(platform::RoutedInterfaces("", "").empty());
    EXPECT_TRUE(platform::RoutedInterfaces("garbage line\n\n", "short line\n").empty());
}

TEST_F(ReachabilityTest, ClassificationPrefersLocalNetworkAndNeedsUpRoutedNonLoopback) {
    // The two flags after an interface's name say whether it is up and whether it is the loopback.
    struct Case {
        std::vector<platform::NetworkInterfaceState> interfaces;
        std::set<std::string> routed;
        NetworkReachability expected;
    };
    // Each of the first three cases lacks one condition: not loopback, routed, up. The last two
    // differ only in whether wlan0 is up: when it is, it wins over wwan0; when it is down, its
    // route does not help and the answer is mobile data.
    const std::vector<Case> cases = {
        {{{"lo", true, true}}, {"lo"}, NetworkReachability::None},
        {{{"eth0", true, false}}, {}, NetworkReachability::None},
        {{{"eth0", false, false}}, {"eth0"}, NetworkReachability::None},
        {{{"eth0", true, false}}, {"eth0"}, NetworkReachability::LocalNetwork},
        {{{"wwan0", true, false}}, {"wwan0"}, NetworkReachability::MobileData},
        {{{"rmnet_data0", true, false}}, {"rmnet_data0"}, NetworkReachability::MobileData},
        {{{"wwan0", true, false}, {"wlan0", true, false}},
         {"wwan0", "wlan0"},
         NetworkReachability::LocalNetwork},
        {{{"wwan0", true, false}, {"wlan0", false, false}},
         {"wwan0", "wlan0"},
         NetworkReachability::MobileData},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(platform::ClassifyReachability(cases[i].interfaces, cases[i].routed), cases[i].expected)
            << "case " << i;
}

TEST_F(ReachabilityTest, DefaultIsScriptableCountsReadingsAndResets) {
    auto& r = platform::DefaultReachability::Instance();
    EXPECT_EQ(&platform::Reachability::Get(), &r);
    r.Script(NetworkReachability::MobileData);
    EXPECT_EQ(platform::Reachability::Get().Current(), NetworkReachability::MobileData);
    r.Script(NetworkReachability::LocalNetwork);
    EXPECT_EQ(platform::Reachability::Get().Current(), NetworkReachability::LocalNetwork);
    EXPECT_EQ(r.ReadCount(), 2u);

    engine::Engine::ResetProcessState();
    auto& fresh = platform::DefaultReachability::Instance();
    // Checked before Current() is called below, since that call would itself be counted.
    EXPECT_EQ(fresh.ReadCount(), 0u);
    // Unscripted it reads the system; whatever the machine's network, the answer is one of the three.
    auto kind = fresh.Current();
    EXPECT_TRUE(kind == NetworkReachability::None || kind == NetworkReachability::MobileData ||
                kind == NetworkReachability::LocalNetwork);
}

TEST_F(ReachabilityTest, AnInstalledImplementationReplacesTheDefaultUntilReset) {
    // Does not touch the default, so the default's read count of zero shows that Get() went to
    // this one alone.
    struct Fixed : platform::Reachability {
        NetworkReachability Current() override { return NetworkReachability::MobileData; }
    };
    platform::Reachability::Install(std::make_shared<Fixed>());
    EXPECT_EQ(platform::Reachability::Get().Current(), NetworkReachability::MobileData);
    EXPECT_EQ(platform::DefaultReachability::Instance().ReadCount(), 0u);
    engine::Engine::ResetProcessState();
    EXPECT_EQ(&platform::Reachability::Get(), &platform::DefaultReachability::Instance());
}

}  // namespace
