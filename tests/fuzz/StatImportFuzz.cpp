// The import of the server's copy of the player data into the statistics store, at a remote start. The
// copy comes from outside; nothing may come out of the start, an import that fails leaves every stat at
// its default (all or nothing), and what the store exports after an import imports again to the same
// export.
#include <cstdint>
#include <memory>
#include <string>

#include "backend/client/ZanGm.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "stats/kinds/BoolStat.h"
#include "stats/kinds/DateStat.h"
#include "stats/kinds/DoubleStat.h"
#include "stats/kinds/FloatStat.h"
#include "stats/kinds/IntStat.h"
#include "stats/kinds/LongStat.h"
#include "stats/kinds/UIntStat.h"
#include "stats/store/BaseStatConverter.h"
#include "stats/store/PlayerStats.h"
#include "stats/store/StatDictionary.h"
#include "stats/text/DictStat.h"
#include "stats/text/ListStat.h"
#include "stats/text/StringStat.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace ZantraGM::YolStats;
using ZantraGM::ZanGm;

std::shared_ptr<StatDictionary> Table() {
    return std::make_shared<StatDictionary>(StatDictionary{
        {"Level", std::make_shared<IntStat>(0, 100, 1)},
        {"Gold", std::make_shared<DoubleStat>(0.0, 1e12, 5.5)},
        {"Speed", std::make_shared<FloatStat>(-1.0f, 10.0f, 1.5f)},
        {"Steps", std::make_shared<LongStat>(-5, 1000000, 7)},
        {"Gems", std::make_shared<UIntStat>(0u, 500u, 3u)},
        {"Name", std::make_shared<StringStat>("player")},
        {"Sound", std::make_shared<BoolStat>(true)},
        {"Joined", std::make_shared<DateStat>(637000000000000000)},
        {"Levels", std::make_shared<ListStat<std::int32_t>>("")},
        {"Items", std::make_shared<DictStat<std::string, std::int32_t>>("")},
        {"Local", std::make_shared<IntStat>(0, 100, 2, false)},
    });
}

// A fresh process that starts the store over the server's copy; the export of the synced stats after it.
std::string StartWith(const std::string& serverCopy, bool& importFailed) {
    engine::Engine::ResetProcessState();
    engine::Log::SetCapture(true);
    JsonSerializerSettings settings;
    settings.Converters.push_back(std::make_shared<BaseStatConverter>());
    ZanGm::GameSettings().remotePlayerDataEnabled = true;
    PlayerStats::Initialize(Table(), settings, false);
    ZanGm::SetRemotePlayerData(serverCopy);
    ZanGm::SetPlayerId(42);
    ZanGm::Initialized().Raise(ZanGm::Parameters::object(), ZanGm::GameSettings());
    importFailed = false;
    for (const auto& entry : engine::Log::Entries())
        if (entry.Message.find("[InitializeFromRemoteData]") != std::string::npos) importFailed = true;
    std::string exported;
    fuzzsupport::Require(PlayerStats::TryGetPlayerDataAsJsonString(true, exported), "the store exports");
    return exported;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string defaults = [] {
        bool failed = false;
        return StartWith("{}", failed);
    }();
    bool failed = false;
    const std::string exported = StartWith(std::string(fuzzsupport::Text(data, size)), failed);
    if (failed) {
        fuzzsupport::Require(exported == defaults, "a failed import leaves every stat as it was");
    } else {
        bool again = false;
        fuzzsupport::Require(StartWith(exported, again) == exported && !again,
                             "an export imports again to the same export");
    }
    engine::Engine::ResetProcessState();
    return 0;
}
