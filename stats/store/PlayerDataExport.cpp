/*
 * Builds one JSON object from the stat table and hands back its text. Each stat is written by the
 * first configured converter that claims it, else by a default BaseStatConverter. A missing table
 * is logged and gives false, whereas a stat that cannot be written throws and ends the whole
 * export.
 */
#include <string>

#include "stats/store/BaseStatConverter.h"
#include "stats/store/JsonConverter.h"
#include "stats/store/PlayerStats.h"
#include "stats/store/detail/PlayerStatsState.h"

namespace ZantraGM::YolStats {
namespace {

using engine::Json;

Json WriteStat(const std::string& key, BaseStat& stat, const JsonSerializerSettings& settings) {
    try {
        for (const auto& converter : settings.Converters)
            if (converter && converter->CanConvert(stat)) return converter->WriteJson(stat);
        return BaseStatConverter().WriteJson(stat);
    } catch (const JsonSerializationException& e) {
        // A converter sees only the stat, so the key is added here.
        throw JsonSerializationException("stat \"" + key + "\": " + e.what());
    }
}

}  // namespace

bool PlayerStats::TryGetPlayerDataAsJsonString(bool skipLocalData, std::string& jsonString) {
    auto& s = detail::State();
    if (!s.stats) {
        s.log.Error("Player Stats is NOT initialized yet!", "TryGetPlayerDataAsJsonString");
        jsonString.clear();
        return false;
    }
    Json data = Json::object();
    for (const auto& [key, stat] : *s.stats) {
        if (skipLocalData && !stat->SyncRemote()) continue;
        data.emplace(key, WriteStat(key, *stat, s.serializerSettings));
    }
    // A negative indent makes dump write everything on one line.
    const int indent = s.serializerSettings.formatting == Formatting::Indented ? 2 : -1;
    try {
        // dump throws on invalid UTF-8 before the assignment, leaving jsonString as it was.
        jsonString = data.dump(indent);
    } catch (const Json::type_error& e) {
        throw JsonSerializationException(std::string("the player data cannot be written as JSON: ") +
                                         e.what());
    }
    return true;
}

}  // namespace ZantraGM::YolStats
