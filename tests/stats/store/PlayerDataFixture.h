#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/client/ZanGm.h"
#include "backend/core/SentSessionDataContainer.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "foundation/json/JsonDiffPatch.h"
#include "stats/store/BaseStatConverter.h"
#include "tests/stats/store/StoreFixture.h"

namespace storetest {

using ZantraGM::MediationType;
using ZantraGM::SentSessionData;
using ZantraGM::SentSessionDataContainer;
using ZantraGM::ZanGm;

// The game's writer settings: compact, one BaseStatConverter.
inline JsonSerializerSettings GameSettings() {
    JsonSerializerSettings settings;
    settings.Converters.push_back(std::make_shared<BaseStatConverter>());
    return settings;
}

inline std::string Export(bool skipLocalData = true) {
    std::string text;
    EXPECT_TRUE(PlayerStats::TryGetPlayerDataAsJsonString(skipLocalData, text));
    return text;
}

// One queued session record: its mediation type, count and delta text (none: "r":null).
struct QueuedRecord {
    MediationType type;
    std::uint64_t c;
    std::optional<std::string> r;
};

// The remote start of the store over the backend's state: remote player data on, the server's copy and
// the queued records as the backend client keeps them, and the handshake completing.
class PlayerDataTest : public StoreTest {
  protected:
    static void RemoteStart(std::shared_ptr<StatDictionary> table) {
        ZanGm::GameSettings().remotePlayerDataEnabled = true;
        PlayerStats::Initialize(std::move(table), GameSettings(), false);
    }

    static void Queue(const std::vector<QueuedRecord>& records) {
        SentSessionDataContainer queue;
        for (const auto& record : records) {
            SentSessionData data;
            data.k = "42_1000";
            data.i = "{}";
            data.r = record.r;
            data.c = record.c;
            queue.AddSessionData(record.type, data);
        }
        engine::Prefs::SetString("gmSentSessionData", queue.ToLibraryJson());
    }

    // The compacted delta that the backend would queue for the change from `from` to `to`.
    static std::string Delta(const std::string& from, const std::string& to) {
        const auto delta =
            foundation::json::JsonDiffPatch().Diff(engine::Json::parse(from), engine::Json::parse(to));
        EXPECT_TRUE(delta.has_value());
        return delta ? delta->dump() : "";
    }

    // The handshake's answer with `remotePlayerData` as the server's copy.
    static void Handshake(const std::string& remotePlayerData, bool remoteEnabled = true) {
        ZanGm::SetRemotePlayerData(remotePlayerData);
        ZanGm::GameSettings().remotePlayerDataEnabled = remoteEnabled;
        ZanGm::SetPlayerId(42);
        ZanGm::Initialized().Raise(ZanGm::Parameters::object(), ZanGm::GameSettings());
    }

    // Exception lines of a failed import whose message holds `contains`.
    static std::size_t ImportFailures(const std::string& contains = {}) {
        std::size_t count = 0;
        for (const auto& entry : engine::Log::Entries())
            if (entry.Type == engine::LogType::Exception &&
                entry.Message.find("[PlayerStats] [InitializeFromRemoteData]: ") != std::string::npos &&
                entry.Message.find(contains) != std::string::npos)
                ++count;
        return count;
    }
};

}  // namespace storetest
