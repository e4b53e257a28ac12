#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "foundation/log/ZanLog.h"
#include "stats/BaseStat.h"
#include "stats/StatErrors.h"
#include "stats/store/JsonSerializerSettings.h"
#include "stats/store/StatDictionary.h"
#include "stats/store/StoreErrors.h"
#include "stats/store/detail/NumericKinds.h"
#include "stats/store/detail/ValueText.h"

namespace ZantraGM::YolStats {

// The process-wide store of the player's statistics. It holds the game's stat table, loads every stat
// from the preference store at Initialize (a stored value comes back clamped into the stat's range),
// writes the changed stats back one frame after the load and then every 15 s of real time, and stops
// that loop when the backend says the server's copy of the player data takes over.
//
// A load replaces every scalar and plain-text stat with a new object, and re-seeds the list, dictionary
// and object stats in place: subscribe to a stat's Changed only after Initialize. Loads raise no Changed.
//
// Preference entries, under the stat key itself: int, float, text, bool, 64-bit int and double kinds as
// their own entry type; a date as its 64-bit tick count; byte, 16-bit and unsigned 16-bit kinds as 32-bit
// ints (narrowed with an overflow check on the way back); unsigned 32-bit as an unsigned 32-bit entry;
// list, dictionary and object stats as their JSON text. An unsigned 64-bit stat (or any other value type)
// has no entry: writing it is an InvalidCastException, reading it one with "Wrong Type ...".
//
// The synced stats are also exported as one JSON object for the backend's copy of the player data, and
// a remote start (forceLocal false, remote player data on) first loads the backend's copy, brought up to
// date with the deltas still queued, into them; the local load then skips the stats that copy loaded.
//
// Misuse reaches the caller as an error: an unknown key (KeyNotFoundException), a type that does not fit
// the stat (InvalidCastException), a bound of a non-numeric type (CustomStatException), and any use but
// HasStat, SaveDirtyStats and the export before Initialize (std::logic_error).
class PlayerStats {
  public:
    PlayerStats(const PlayerStats&) = delete;
    PlayerStats& operator=(const PlayerStats&) = delete;

    // Takes the caller's table (kept, not copied) and the export's writer settings. With forceLocal, or
    // while the backend's settings have remote player data off, the local load runs inside the call
    // (an error in it ends the call and starts no save loop) and the save loop is started. Otherwise the
    // load waits for the backend's handshake. Every call clears the override and (re)subscribes to the
    // backend's player-data-dirty signal, once however often it is called.
    static void Initialize(std::shared_ptr<StatDictionary> stats,
                           JsonSerializerSettings jsonSerializerSettings, bool forceLocal = true);

    // The stat's own typed read and write: T must fit the stat (an object stat: its model type).
    template <class T>
    static StatValue<T> Get(const std::string& statKey) {
        return Stats().At(statKey)->template Get<T>();
    }
    // A change marks the stat dirty (raising its Changed); a value equal to the current one does nothing.
    template <class T>
    static void Set(const std::string& statKey, StatValue<T> value) {
        Stats().At(statKey)->template Set<T>(std::move(value));
    }

    // The bounds of a numeric stat; T names the kind: int32 IntStat, float FloatStat, int64 LongStat,
    // uint8 ByteStat, double DoubleStat, int16 ShortStat, uint16 UShortStat, uint32 UIntStat. A stat of
    // another kind is an InvalidCastException; any other T a CustomStatException (before the key is
    // looked up).
    template <class T>
    static T GetMin(const std::string& statKey) {
        return Bound<T, false>(statKey);
    }
    template <class T>
    static T GetMax(const std::string& statKey) {
        return Bound<T, true>(statKey);
    }

    // False before Initialize.
    static bool HasStat(const std::string& statKey);

    // Writes every dirty stat in table order and clears its flag, commits the preference store, then
    // raises DirtyStatsSaved (also when nothing was dirty). Nothing before Initialize. A failed write ends
    // the walk with its error: the stats after it stay dirty, nothing is committed and the event is not
    // raised.
    static void SaveDirtyStats();
    static void OnAppQuit();
    static void OnPauseStateChanged(bool isPaused);

    // The server's copy of the player data takes over: the save loop ends at its next wake without
    // writing, and the preference entries of the stats that are not synced are deleted. Stats keep their
    // values, and SaveDirtyStats still writes when called.
    static void OnPlayerDataIsDirty();

    static engine::Event<>& DirtyStatsSaved();
    static const ZantraLog::ZanLog& Log();

    // The player-data export: one JSON object from stat key to bare value, in table order, written with
    // the settings given to Initialize (the first of their converters that claims a stat writes it; a
    // stat no converter claims is written as BaseStatConverter writes it). With skipLocalData only the
    // synced stats are written. False, with no text and an error line in the log, before Initialize.
    // JsonSerializationException when a stat has no JSON form.
    static bool TryGetPlayerDataAsJsonString(bool skipLocalData, std::string& jsonString);

    // Text to a value of T in the device's current number format: T is an integer type, float, double,
    // bool or text (see detail::ParseValueText for the layouts and errors); any other T is an
    // InvalidCastException.
    template <class T>
    static T LoadValueFromJsonString(const std::string& jsonString) {
        if constexpr (detail::ReadsFromText<T>) {
            T value{};
            detail::ParseValueText(jsonString, value);
            return value;
        } else {
            throw InvalidCastException();
        }
    }

  private:
    PlayerStats() = default;
    // The host object of the save loop, so that the loop carries this class's name, from which the
    // scheduler's key is made: a start while the loop runs is dropped.
    static PlayerStats& Self();
    static StatDictionary& Stats();

    static void InitializeFromLocal();
    // Where the backend's handshake decides the start: once it has completed, imports the server's copy
    // (while remote player data is on and the copy is not empty), then runs the local load and the loop.
    static void StartAfterBackend();
    // The import: replays the queued deltas onto the server's copy and loads it into the synced stats.
    // Any failure is logged, leaves the stats as they were, empties the server's copy and falls back to
    // the local load; nothing reaches the caller but an error of that local load.
    static void InitializeFromRemoteData();
    // Loads a server copy (a JSON object text) into the synced stats it names, all or nothing: every
    // member is converted first, and only then are the stats replaced or re-seeded, written to the
    // preference store, left clean and listed in populatedStats. An error leaves every stat and entry
    // as it was.
    static void ParseJsonStringAndSaveToPrefs(const std::string& json);
    static void LoadServerCopy(const engine::Json& copy);
    static void StartSaveLoop();
    // The preference write and read of one stat by its stored form.
    static void SaveToPreferenceStore(const std::string& statKey, const StatType& type);
    static void PopulateFromPreferenceStore(const std::string& statKey);

    engine::Routine SaveLoop(int waitTime);

    template <class T, bool Upper>
    static T Bound(const std::string& statKey) {
        if constexpr (!detail::HasNumericKind<T>) {
            throw CustomStatException(StatType::Of<T>());
        } else {
            const auto* kind =
                dynamic_cast<const typename detail::NumericKind<T>::Kind*>(Stats().At(statKey).get());
            if (!kind) throw InvalidCastException();
            return Upper ? kind->Max() : kind->Min();
        }
    }
};

}  // namespace ZantraGM::YolStats
