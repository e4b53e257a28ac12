/*
 * Keeps the one GameConfig and the four class settings together in a holder that is made on first
 * use and can be dropped and made again. Instance() and the four accessors go through
 * GameConfigHolder::Get(), so whichever is called first builds the whole set. The default land
 * prices sit outside the holder, because constructing GameConfig reads DefaultLandPrices() for its
 * LandPrices setting. A build's own list therefore has to be set before the first access to these
 * settings.
 */
#include "game/core/config/GameConfig.h"

#include "engine/core/ProcessState.h"

#include <utility>

namespace game {

// Make fills all five pointers and Drop clears all five, so testing instance alone tells whether
// the set exists.
struct GameConfigHolder {
    std::unique_ptr<GameConfig> instance;
    std::unique_ptr<ZantraGM::RemoteBool> newInterstitialSystemEnabled;
    std::unique_ptr<ZantraGM::RemoteBool> newInterstitialDaySystemEnabled;
    std::unique_ptr<ZantraGM::RemoteInt> newInterstitialSystemBaseRewardAmount;
    std::unique_ptr<ZantraGM::RemoteInt> newInterstitialSystemMaxAdCount;

    static GameConfigHolder& Get() {
        // Made before its reset is registered, so a process reset drops the settings while their provider
        // lives.
        static engine::ProcessLocal<GameConfigHolder> holder(
            [] {
                // Returning the holder hands over just the pointers; the settings themselves stay
                // at their heap addresses.
                GameConfigHolder made;
                made.Make();
                return made;
            },
            [](GameConfigHolder& made) { made.Drop(); });
        // Skipped right after the factory has run; it rebuilds the set when a read comes after
        // Drop.
        if (!holder->instance) holder->Make();
        return *holder;
    }

    void Make() {
        // Plain new, because the private constructor is open to this friend struct but not to
        // std::make_unique.
        instance.reset(new GameConfig());
        newInterstitialSystemEnabled =
            std::make_unique<ZantraGM::RemoteBool>("NewInterstitialSystemEnabledAndroid", false);
        newInterstitialDaySystemEnabled =
            std::make_unique<ZantraGM::RemoteBool>("NewInterstitialDaySystemEnabledAndroid", false);
        newInterstitialSystemBaseRewardAmount =
            std::make_unique<ZantraGM::RemoteInt>("NewInterstitialSystemBaseRewardAmount", 75);
        newInterstitialSystemMaxAdCount =
            std::make_unique<ZantraGM::RemoteInt>("newInterstitialSystemMaxAdCount", 15);
    }

    // Newest first, as they were made in the other order.
    void Drop() {
        newInterstitialSystemMaxAdCount.reset();
        newInterstitialSystemBaseRewardAmount.reset();
        newInterstitialDaySystemEnabled.reset();
        newInterstitialSystemEnabled.reset();
        instance.reset();
    }
};

// The reference dies with Drop, so fetch it again for each read instead of keeping it across a
// process reset.
GameConfig& GameConfig::Instance() {
    return *GameConfigHolder::Get().instance;
}

ZantraGM::RemoteBool& GameConfig::NewInterstitialSystemEnabled() {
    return *GameConfigHolder::Get().newInterstitialSystemEnabled;
}
ZantraGM::RemoteBool& GameConfig::NewInterstitialDaySystemEnabled() {
    return *GameConfigHolder::Get().newInterstitialDaySystemEnabled;
}
ZantraGM::RemoteInt& GameConfig::NewInterstitialSystemBaseRewardAmount() {
    return *GameConfigHolder::Get().newInterstitialSystemBaseRewardAmount;
}
ZantraGM::RemoteInt& GameConfig::NewInterstitialSystemMaxAdCount() {
    return *GameConfigHolder::Get().newInterstitialSystemMaxAdCount;
}

namespace {

// The build's list; empty while the build brings none.
std::string& BuildLandPrices() {
    static engine::ProcessLocal<std::string> prices;
    return *prices;
}

}  // namespace

// An empty string counts as no list and brings DefaultLandPrices() back to the built-in one.
void GameConfig::SetDefaultLandPrices(std::string prices) {
    BuildLandPrices() = std::move(prices);
}

const std::string& GameConfig::DefaultLandPrices() {
    if (!BuildLandPrices().empty()) return BuildLandPrices();
    // The first entry, 4640:150000, prices the plot at row 46, column 40 at 150000. The four
    // entries with 01 are the plots in InitialOpenedGridIds. The literals are joined into one
    // string, so each line but the last must end with a slash.
    static const std::string prices =
        "4640:150000/4645:15000/4646:25000/4654:7000/4655:4000/4656:5000/4658:15000/4659:25000/"
        "4660:35000/4738:250000/4739:250000/4740:100000/4744:20000/4745:15000/4746:18000/4749:01/"
        "4750:160/4751:200/4754:8500/4755:3000/4756:6000/4757:50000/4758:15000/4759:15000/4760:20000/"
        "4761:50000/4838:195000/4839:195000/4840:80000/4841:70000/4842:150000/4843:30000/4844:15000/"
        "4845:12000/4846:12000/4849:01/4850:01/4854:4200/4855:3300/4856:4500/4859:40000/4860:35000/"
        "4861:35000/4938:300000/4939:210000/4940:95000/4941:200000/4943:18000/4946:14000/4948:150/"
        "4949:15/4950:30/4951:60/4954:3500/4955:3000/4961:90000/5039:400000/5043:18000/5046:10000/"
        "5050:100/5054:2000/5055:1500/5059:70000/5060:37000/5061:30000/5138:200000/5139:200000/"
        "5140:290000/5141:320000/5143:25000/5144:8000/5145:5000/5146:3000/5147:6000/5148:100/5149:20/"
        "5150:40/5151:50/5155:1500/5158:70000/5159:55000/5160:50000/5238:375000/5239:350000/5240:370000/"
        "5244:14000/5245:12000/5246:5500/5248:150/5249:150/5250:150/5251:450/5253:450/5254:1000/"
        "5255:1000/5256:1500/5258:55000/5259:60000/5260:55000/5261:60000/5338:400000/5339:400000/"
        "5340:400000/5341:470000/5344:18000/5345:10000/5346:11500/5348:350/5349:150/5350:400/5351:500/"
        "5352:1000/5353:200/5354:350/5355:1000/5356:1200/5359:55000/5360:60000/5361:70000/5438:450000/"
        "5440:550000/5445:20000/5446:13000/5450:550/5451:850/5453:350/5454:700/5455:1200/5456:750/"
        "5458:80000/5459:80000/5551:5000/5651:100000/5751:500000/5851:1000000/5951:01";
    return prices;
}

}  // namespace game
