#include "stats/store/PlayerStats.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "backend/core/ZanGmSessionReportingState.h"
#include "backend/core/ZanGmState.h"
#include "engine/core/DateTime.h"
#include "engine/core/ProcessState.h"
#include "engine/json/JsonUtility.h"
#include "engine/prefs/Prefs.h"
#include "foundation/scheduling/CoroutineController.h"
#include "stats/store/detail/PlayerStatsState.h"
#include "stats/store/detail/StatStorage.h"

namespace ZantraGM::YolStats {

namespace detail {
PlayerStatsState& State() {
    static engine::ProcessLocal<PlayerStatsState> state;
    return *state;
}
}  // namespace detail

namespace {

using detail::State;
using detail::StoredForm;
using engine::Prefs;

constexpr int kSaveIntervalSeconds = 15;

// An entry written with another type than the stat's kind keeps (as after a stat changed its kind
// between builds).
class EntryOfAnotherType : public std::runtime_error {
  public:
    EntryOfAnotherType() : std::runtime_error("the entry holds another type than the stat's") {}
};

// The entry under the key as T. The store hands back the caller's default for an entry of another type,
// so two different defaults tell that case apart from a stored value.
template <class T, class Read>
T ReadEntry(const std::string& key, Read read, T one, T other) {
    T first = read(key, one);
    if (!(first == one)) return first;
    T second = read(key, other);
    if (!(second == other)) return second;
    throw EntryOfAnotherType();
}

std::int32_t ReadInt(const std::string& key) {
    return ReadEntry<std::int32_t>(
        key, [](const std::string& k, std::int32_t d) { return Prefs::GetInt(k, d); }, 0, 1);
}
float ReadFloat(const std::string& key) {
    return ReadEntry<float>(
        key, [](const std::string& k, float d) { return Prefs::GetFloat(k, d); }, 0.0f, 1.0f);
}
std::string ReadText(const std::string& key) {
    return ReadEntry<std::string>(
        key, [](const std::string& k, std::string d) { return Prefs::GetString(k, std::move(d)); }, "", "-");
}
bool ReadBool(const std::string& key) {
    return ReadEntry<bool>(
        key, [](const std::string& k, bool d) { return Prefs::GetBool(k, d); }, false, true);
}
std::int64_t ReadInt64(const std::string& key) {
    return ReadEntry<std::int64_t>(
        key, [](const std::string& k, std::int64_t d) { return Prefs::GetInt64(k, d); }, 0, 1);
}
double ReadDouble(const std::string& key) {
    return ReadEntry<double>(
        key, [](const std::string& k, double d) { return Prefs::GetDouble(k, d); }, 0.0, 1.0);
}
std::uint32_t ReadUInt32(const std::string& key) {
    return ReadEntry<std::uint32_t>(
        key, [](const std::string& k, std::uint32_t d) { return Prefs::GetUInt32(k, d); }, 0u, 1u);
}

}  // namespace

PlayerStats& PlayerStats::Self() {
    static PlayerStats self;
    return self;
}

StatDictionary& PlayerStats::Stats() {
    auto& stats = State().stats;
    if (!stats) throw std::logic_error("Player Stats is NOT initialized yet!");
    return *stats;
}

void PlayerStats::Initialize(std::shared_ptr<StatDictionary> stats,
                             JsonSerializerSettings jsonSerializerSettings, bool forceLocal) {
    if (!stats) throw ArgumentException("Value cannot be null. (Parameter 'stats')");
    auto& s = State();
    s.playerDataWillBeOverridenByRemote = false;

    // One subscription however often the store is initialised: the handler is the same function each
    // time, and a repeated one would only run the same deletions again.
    auto& dirty = ZanGmSessionReportingState::PlayerDataIsDirty();
    dirty.Unsubscribe(&PlayerStats::OnPlayerDataIsDirty);
    dirty.Subscribe(&PlayerStats::OnPlayerDataIsDirty);

    s.serializerSettings = std::move(jsonSerializerSettings);
    s.stats = std::move(stats);
    s.populatedStats.clear();

    if (forceLocal || !ZanGmState::GameSettings().remotePlayerDataEnabled) {
        InitializeFromLocal();
        StartSaveLoop();
    } else {
        StartAfterBackend();
    }
}

void PlayerStats::StartAfterBackend() {
    ZanGmState::DoAfterInitialized(std::function<void()>([] {
        // Read again: the handshake's answer may have switched remote player data off. The import comes
        // first, so that the local load skips the synced stats it loaded.
        if (ZanGmState::GameSettings().remotePlayerDataEnabled && !ZanGmState::IsRemotePlayerDataEmpty())
            InitializeFromRemoteData();
        InitializeFromLocal();
        StartSaveLoop();
    }));
}

void PlayerStats::InitializeFromLocal() {
    auto& s = State();
    // A copy, so that loads can put new stats into the table during the walk.
    const std::vector<StatDictionary::Entry> walk = Stats().Snapshot();
    for (const auto& [key, stat] : walk) {
        if (stat->SyncRemote() &&
            std::find(s.populatedStats.begin(), s.populatedStats.end(), key) != s.populatedStats.end())
            continue;
        if (!Prefs::HasKey(key)) {
            SaveToPreferenceStore(key, stat->GetStatType());
            continue;
        }
        // One entry that cannot be read back must not fail every start: the stat keeps the value it was
        // registered with, and the entry stays as it is until the stat is next written.
        const auto fallBack = [&](const std::exception& e) {
            s.log.Error("The stored entry \"" + key + "\" cannot be read (" + e.what() +
                            "); the stat keeps its default value",
                        "InitializeFromLocal");
        };
        try {
            PopulateFromPreferenceStore(key);
        } catch (const OverflowException& e) {
            fallBack(e);
        } catch (const engine::JsonFormError& e) {
            fallBack(e);
        } catch (const EntryOfAnotherType& e) {
            fallBack(e);
        }
    }
}

void PlayerStats::SaveToPreferenceStore(const std::string& statKey, const StatType& type) {
    const std::shared_ptr<BaseStat>& stat = Stats().At(statKey);
    switch (detail::FormOf(type)) {
        case StoredForm::Int:
            Prefs::SetInt(statKey, stat->Get<std::int32_t>());
            return;
        case StoredForm::Float:
            Prefs::SetFloat(statKey, stat->Get<float>());
            return;
        case StoredForm::String:
            Prefs::SetString(statKey, stat->Get<std::string>());
            return;
        case StoredForm::Text:
            Prefs::SetString(statKey, detail::AsTextBacked(stat)->Current());
            return;
        case StoredForm::Bool:
            Prefs::SetBool(statKey, stat->Get<bool>());
            return;
        case StoredForm::Long:
            Prefs::SetInt64(statKey, stat->Get<std::int64_t>());
            return;
        case StoredForm::Date:
            Prefs::SetInt64(statKey, stat->Get<engine::DateTime>().Ticks());
            return;
        case StoredForm::Byte:
            Prefs::SetInt(statKey, stat->Get<std::uint8_t>());
            return;
        case StoredForm::Double:
            Prefs::SetDouble(statKey, stat->Get<double>());
            return;
        case StoredForm::Short:
            Prefs::SetInt(statKey, stat->Get<std::int16_t>());
            return;
        case StoredForm::UShort:
            Prefs::SetInt(statKey, stat->Get<std::uint16_t>());
            return;
        case StoredForm::UInt:
            Prefs::SetUInt32(statKey, stat->Get<std::uint32_t>());
            return;
        case StoredForm::None:
            break;
    }
    throw InvalidCastException();
}

void PlayerStats::PopulateFromPreferenceStore(const std::string& statKey) {
    using detail::CheckedNarrow;
    using detail::Rebuilt;
    StatDictionary& table = Stats();
    const std::shared_ptr<BaseStat> stat = table.At(statKey);
    const BaseStat& old = *stat;
    const auto put = [&](std::shared_ptr<BaseStat> rebuilt) { table.Set(statKey, std::move(rebuilt)); };
    switch (detail::FormOf(old.GetStatType())) {
        case StoredForm::Int:
            return put(Rebuilt<IntStat>(old, ReadInt(statKey)));
        case StoredForm::Float:
            return put(Rebuilt<FloatStat>(old, ReadFloat(statKey)));
        case StoredForm::String:
            return put(detail::RebuiltString(old, ReadText(statKey)));
        case StoredForm::Text:
            return detail::AsTextBacked(stat)->Reconstruct(ReadText(statKey), old.SyncRemote());
        case StoredForm::Bool:
            return put(detail::RebuiltBool(old, ReadBool(statKey)));
        case StoredForm::Long:
            return put(Rebuilt<LongStat>(old, ReadInt64(statKey)));
        case StoredForm::Date:
            return put(detail::RebuiltDate(old, ReadInt64(statKey)));
        case StoredForm::Byte:
            return put(Rebuilt<ByteStat>(old, CheckedNarrow<std::uint8_t>(ReadInt(statKey))));
        case StoredForm::Double:
            return put(Rebuilt<DoubleStat>(old, ReadDouble(statKey)));
        case StoredForm::Short:
            return put(Rebuilt<ShortStat>(old, CheckedNarrow<std::int16_t>(ReadInt(statKey))));
        case StoredForm::UShort:
            return put(Rebuilt<UShortStat>(old, CheckedNarrow<std::uint16_t>(ReadInt(statKey))));
        // Read back as the unsigned entry it is written as, so that every value survives a restart.
        case StoredForm::UInt:
            return put(Rebuilt<UIntStat>(old, ReadUInt32(statKey)));
        case StoredForm::None:
            break;
    }
    detail::ThrowWrongType(old.GetStatType());
}

bool PlayerStats::HasStat(const std::string& statKey) {
    const auto& stats = State().stats;
    return stats && stats->ContainsKey(statKey);
}

void PlayerStats::SaveDirtyStats() {
    auto& s = State();
    if (!s.stats) return;
    for (const auto& [key, stat] : s.stats->Snapshot()) {
        if (!stat->IsDirty()) continue;
        SaveToPreferenceStore(key, stat->GetStatType());
        stat->SetIsDirty(false);
    }
    // One commit for the whole pass (and whatever else was set since the last one), so that what the
    // game shows as saved survives a kill.
    Prefs::Save();
    s.dirtyStatsSaved.Raise();
}

void PlayerStats::OnAppQuit() {
    SaveDirtyStats();
}

void PlayerStats::OnPauseStateChanged(bool isPaused) {
    if (isPaused) SaveDirtyStats();
}

void PlayerStats::OnPlayerDataIsDirty() {
    auto& s = State();
    s.playerDataWillBeOverridenByRemote = true;
    if (!s.stats) return;
    for (const auto& [key, stat] : *s.stats)
        if (!stat->SyncRemote()) Prefs::DeleteKey(key);
}

void PlayerStats::StartSaveLoop() {
    ZantraCoroutine::CoroutineController::StartCoroutine(Self().SaveLoop(kSaveIntervalSeconds));
}

engine::Routine PlayerStats::SaveLoop(int waitTime) {
    while (!State().playerDataWillBeOverridenByRemote) {
        SaveDirtyStats();
        co_await engine::WaitForSecondsRealtime(static_cast<float>(waitTime));
    }
}

engine::Event<>& PlayerStats::DirtyStatsSaved() {
    return State().dirtyStatsSaved;
}

const ZantraLog::ZanLog& PlayerStats::Log() {
    return State().log;
}

}  // namespace ZantraGM::YolStats
