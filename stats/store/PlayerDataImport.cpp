#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/core/ZanGmSessionReportingState.h"
#include "backend/core/ZanGmState.h"
#include "engine/json/BoundedJson.h"
#include "foundation/json/JsonDiffPatch.h"
#include "stats/store/PlayerStats.h"
#include "stats/store/detail/PlayerStatsState.h"
#include "stats/store/detail/StatStorage.h"
#include "stats/text/StringStat.h"

namespace ZantraGM::YolStats {
namespace {

using detail::StoredForm;
using engine::Json;

// The server's copy and the queued deltas come from the network by way of the preference store; they
// are bounded before they are parsed. The copy of a stat table stays far below both limits.
constexpr std::size_t kMaxJsonTextBytes = std::size_t{16} * 1024 * 1024;
constexpr int kMaxJsonDepth = 64;

// An error of one member of the server's copy, naming the member.
class MemberError : public std::runtime_error {
  public:
    MemberError(const std::string& key, const std::exception& cause)
        : std::runtime_error("member \"" + key + "\": " + cause.what()) {}
};

Json ParseBounded(std::string_view text, std::string_view what) {
    return engine::ParseBoundedJson(text, kMaxJsonTextBytes, kMaxJsonDepth, what);
}

// The store's one diff/patch engine, with the default options that the backend's diff uses too.
const foundation::json::JsonDiffPatch& DiffPatch() {
    static const foundation::json::JsonDiffPatch instance;
    return instance;
}

// One member of the server's copy, converted and waiting to be committed: either a new stat for the
// key, or the text that re-seeds a list, dictionary or object stat in place.
struct LoadedStat {
    std::string key;
    std::shared_ptr<BaseStat> rebuilt;
    std::shared_ptr<StringStat> reseeded;
    std::string text;
};

template <class T>
T ValueOf(const std::string& text) {
    return PlayerStats::LoadValueFromJsonString<T>(text);
}

// The member step: none when the table has no synced stat under the key (whatever the value holds).
std::optional<LoadedStat> Convert(const StatDictionary& table, const std::string& key, const Json& value) {
    using detail::Rebuilt;
    const std::shared_ptr<BaseStat> stat = table.Find(key);
    if (!stat || !stat->SyncRemote()) return std::nullopt;
    std::string text = detail::MemberText(value);
    const BaseStat& old = *stat;
    LoadedStat loaded{key, nullptr, nullptr, {}};
    switch (detail::FormOf(old.GetStatType())) {
        case StoredForm::Int:
            loaded.rebuilt = Rebuilt<IntStat>(old, ValueOf<std::int32_t>(text));
            break;
        case StoredForm::Float:
            loaded.rebuilt = Rebuilt<FloatStat>(old, ValueOf<float>(text));
            break;
        case StoredForm::String:
            loaded.rebuilt = detail::RebuiltString(old, std::move(text));
            break;
        case StoredForm::Text:
            loaded.reseeded = detail::AsTextBacked(stat);
            loaded.text = std::move(text);
            break;
        case StoredForm::Bool:
            loaded.rebuilt = detail::RebuiltBool(old, ValueOf<bool>(text));
            break;
        case StoredForm::Long:
            loaded.rebuilt = Rebuilt<LongStat>(old, ValueOf<std::int64_t>(text));
            break;
        case StoredForm::Date:
            loaded.rebuilt = detail::RebuiltDate(old, ValueOf<std::int64_t>(text));
            break;
        case StoredForm::Byte:
            loaded.rebuilt = Rebuilt<ByteStat>(old, ValueOf<std::uint8_t>(text));
            break;
        case StoredForm::Double:
            loaded.rebuilt = Rebuilt<DoubleStat>(old, ValueOf<double>(text));
            break;
        case StoredForm::Short:
            loaded.rebuilt = Rebuilt<ShortStat>(old, ValueOf<std::int16_t>(text));
            break;
        case StoredForm::UShort:
            loaded.rebuilt = Rebuilt<UShortStat>(old, ValueOf<std::uint16_t>(text));
            break;
        case StoredForm::UInt:
            loaded.rebuilt = Rebuilt<UIntStat>(old, ValueOf<std::uint32_t>(text));
            break;
        case StoredForm::None:
            detail::ThrowWrongType(old.GetStatType());
    }
    return loaded;
}

// Re-seeds the list, dictionary and object stats. They read their text before they take it, so a
// stat that refuses its text is unchanged; those re-seeded before it get their previous text back.
void Reseed(const std::vector<LoadedStat>& loaded) {
    std::vector<std::tuple<std::shared_ptr<StringStat>, std::string, bool>> done;
    try {
        for (const LoadedStat& l : loaded) {
            if (!l.reseeded) continue;
            std::string previous = l.reseeded->Current();
            const bool sync = l.reseeded->SyncRemote();
            try {
                l.reseeded->Reconstruct(l.text, sync);
            } catch (const std::exception& e) {
                throw MemberError(l.key, e);
            }
            done.emplace_back(l.reseeded, std::move(previous), sync);
        }
    } catch (...) {
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            const auto& [stat, previous, sync] = *it;
            try {
                stat->Reconstruct(previous, sync);
            } catch (const std::exception&) {
                // A text the stat held before always reads back; nothing better is left to do here.
            }
        }
        throw;
    }
}

}  // namespace

void PlayerStats::InitializeFromRemoteData() {
    auto& s = detail::State();
    try {
        const SentSessionDataContainer queue = ZanGmSessionReportingState::GetSentSessionDataContainer();
        std::vector<const SentSessionData*> records;
        for (const auto& [type, collection] : queue.SentSessionDataCollectionByMediationType())
            for (const SentSessionData& record : *collection.impressionDataList) records.push_back(&record);
        // Stable: records of equal count (as after the backend restarted its count) replay in queue order.
        std::stable_sort(records.begin(), records.end(),
                         [](const SentSessionData* a, const SentSessionData* b) { return a->c < b->c; });

        std::optional<Json> copy;
        for (const SentSessionData* record : records) {
            if (!record->r || record->r->empty()) continue;
            if (!copy)
                copy = ParseBounded(ZanGmState::RemotePlayerData(), "the server's copy of the player data");
            const Json delta = ParseBounded(*record->r, "a queued player-data delta");
            copy = DiffPatch().Patch(std::move(*copy), delta);
        }
        if (copy) {
            ZanGmState::SetRemotePlayerData(copy->dump());
            LoadServerCopy(*copy);
        } else {
            ParseJsonStringAndSaveToPrefs(ZanGmState::RemotePlayerData());
        }
    } catch (const std::exception& e) {
        s.log.Exception(e.what(), "InitializeFromRemoteData");
        // The backend's next diff then starts from an empty copy, and every stat from the device.
        ZanGmState::SetRemotePlayerData(std::string(ZanGmState::EmptyRemotePlayerData));
        s.populatedStats.clear();
        InitializeFromLocal();
    }
}

void PlayerStats::ParseJsonStringAndSaveToPrefs(const std::string& json) {
    LoadServerCopy(ParseBounded(json, "the server's copy of the player data"));
}

void PlayerStats::LoadServerCopy(const Json& copy) {
    if (!copy.is_object())
        throw engine::JsonFormError("the server's copy of the player data is not a JSON object");
    StatDictionary& table = Stats();

    // Every member first, so that one bad member leaves no mix of the server's values and the device's.
    std::vector<LoadedStat> loaded;
    for (auto it = copy.begin(); it != copy.end(); ++it) {
        try {
            if (auto stat = Convert(table, it.key(), it.value())) loaded.push_back(std::move(*stat));
        } catch (const std::exception& e) {
            throw MemberError(it.key(), e);
        }
    }

    Reseed(loaded);
    for (const LoadedStat& l : loaded)
        if (l.rebuilt) table.Set(l.key, l.rebuilt);
    auto& s = detail::State();
    for (const LoadedStat& l : loaded) {
        const std::shared_ptr<BaseStat>& stat = table.At(l.key);
        SaveToPreferenceStore(l.key, stat->GetStatType());
        stat->SetIsDirty(false);
        s.populatedStats.push_back(l.key);
    }
}

}  // namespace ZantraGM::YolStats
