/*
 * Keeps typed preference entries in memory and mirrors them in one SQLite table. Opening a store
 * checks that the file is its own and reads the whole table into entries_. Later changes are only
 * noted, as keys in changed_ or as the clearAll_ flag, until Save writes them in one transaction.
 * When the file can't be used, the store carries on without a database. The functions at the end
 * hold the store in use and save it when the application quits, pauses or loses focus.
 */
#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include <bit>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace engine {

namespace {

// The stored type of an entry is the index of its alternative in PrefsStore::Value.
enum StoredType : int { Int32, Float, Text, Bool, Int64, Double, UInt32, UInt64, TypeCount };

// No message pointer is passed, so the error text has to be read from the connection with
// sqlite3_errmsg.
bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// An entry read back from the file, checked against its stored type; nullopt when it does not fit. Every
// value is stored as an integer: floating-point values by their bits, so that each comes back exactly
// (NaN and negative zero included).
std::optional<PrefsStore::Value> ReadValue(sqlite3_stmt* row, int type) {
    // The storage class is tested before the value is read, because SQLite would otherwise convert
    // a number to text on request and a mismatched entry would pass.
    if (type == Text) {
        if (sqlite3_column_type(row, 2) != SQLITE_TEXT) return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        return PrefsStore::Value(
            std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
    }
    if (sqlite3_column_type(row, 2) != SQLITE_INTEGER) return std::nullopt;
    const std::int64_t v = sqlite3_column_int64(row, 2);
    auto inRange = [v](std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; };
    switch (type) {
        case Int32:
            // The range is checked before narrowing: 2147483648 stored as Int32 would otherwise
            // come back as -2147483648.
            if (!inRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()))
                return std::nullopt;
            return PrefsStore::Value(static_cast<std::int32_t>(v));
        case Float:
            // The number is a 32-bit pattern, not the float's value: 1.0f is stored as 1065353216
            // and -1.0f as 3212836864, so the range has to reach the unsigned maximum.
            if (!inRange(0, std::numeric_limits<std::uint32_t>::max())) return std::nullopt;
            return PrefsStore::Value(std::bit_cast<float>(static_cast<std::uint32_t>(v)));
        case Bool:
            if (!inRange(0, 1)) return std::nullopt;
            return PrefsStore::Value(v == 1);
        case Int64:
            return PrefsStore::Value(v);
        case Double:
            return PrefsStore::Value(std::bit_cast<double>(v));
        case UInt32:
            if (!inRange(0, std::numeric_limits<std::uint32_t>::max())) return std::nullopt;
            return PrefsStore::Value(static_cast<std::uint32_t>(v));
        case UInt64:
            return PrefsStore::Value(std::bit_cast<std::uint64_t>(v));
        default:
            return std::nullopt;
    }
}

// The inverse of ReadValue: both must use the same encoding for a type, or saved entries come back
// changed or are skipped. The case numbers are also written to the file, so reordering the
// alternatives of Value would misread existing files. Returns an SQLite result code.
int Bind(sqlite3_stmt* s, int index, const PrefsStore::Value& value) {
    switch (value.index()) {
        case Int32:
            return sqlite3_bind_int64(s, index, std::get<std::int32_t>(value));
        case Float:
            return sqlite3_bind_int64(s, index, std::bit_cast<std::uint32_t>(std::get<float>(value)));
        case Text: {
            const auto& text = std::get<std::string>(value);
            // The explicit length keeps text with zero bytes whole, and SQLITE_TRANSIENT makes
            // SQLite take its own copy.
            return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        case Bool:
            return sqlite3_bind_int64(s, index, std::get<bool>(value) ? 1 : 0);
        case Int64:
            return sqlite3_bind_int64(s, index, std::get<std::int64_t>(value));
        case Double:
            return sqlite3_bind_int64(s, index, std::bit_cast<std::int64_t>(std::get<double>(value)));
        case UInt32:
            return sqlite3_bind_int64(s, index, std::get<std::uint32_t>(value));
        case UInt64:
            // SQLite integers are signed, so the upper half of the unsigned range is stored as
            // negative numbers: 18446744073709551615 becomes -1 and ReadValue turns it back.
            return sqlite3_bind_int64(s, index, std::bit_cast<std::int64_t>(std::get<std::uint64_t>(value)));
        default:
            return SQLITE_MISUSE;
    }
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(const std::string& path) : path_(path) {
    if (!Open()) {
        // The reason is put together before Close, since sqlite3_errmsg needs the connection. A
        // null db_ means SQLite could not even allocate one.
        const std::string reason = !refusal_.empty() ? refusal_
                                   : db_             ? std::string(sqlite3_errmsg(db_))
                                                     : std::string("out of memory");
        Log::Error("Preference store '" + path_ + "' couldn't be opened (" + reason +
                   "); preferences are kept in memory only.");
        // Close leaves db_ null, which is how Save knows there is no file. The entries are cleared
        // because Load may have read some rows before it failed.
        Close();
        entries_.clear();
    }
}

// Does not save: changes made since the last Save go with the store.
PrefsStore::~PrefsStore() {
    Close();
}

// On failure db_ may still hold a connection, as SQLite usually hands one out even when opening
// fails; the constructor closes it.
bool PrefsStore::Open() {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return false;
    // Only reads until the file is known to be ours and its entries are in memory: a file that is refused
    // (not a database, another program's database, damaged) keeps every byte, journal mode included.
    bool hasTable = false;
    // Load runs only when the table exists, because its SELECT would fail on a new, empty file.
    if (!IsOwnFile(hasTable) || (hasTable && !Load())) return false;
    // WAL with full sync: a commit is whole once Save returns, and a kill at any moment leaves the last
    // commit readable.
    if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=FULL") ||
        !Exec(
            db_,
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"))
        return false;
    // Prepared last because both statements need the table to exist. The key is parameter 1 in
    // each, so Commit can bind it before caring which one it runs.
    return sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                              &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr) == SQLITE_OK;
}

// The file is ours when it holds nothing yet (new, or left so by a first start that stopped early) or just
// the prefs table, with its key index, in our columns.
bool PrefsStore::IsOwnFile(bool& hasTable) {
    sqlite3_stmt* schema = nullptr;
    // SQLite opens files lazily, so a file that is not a database is usually found out here rather
    // than in sqlite3_open_v2.
    if (sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_master", -1, &schema, nullptr) != SQLITE_OK)
        return false;
    std::string foreign;
    int rc;
    while ((rc = sqlite3_step(schema)) == SQLITE_ROW) {
        const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(schema, 0));
        const auto* nameText = reinterpret_cast<const char*>(sqlite3_column_text(schema, 1));
        const std::string type = typeText ? typeText : "", name = nameText ? nameText : "";
        // The index named here is the one SQLite creates itself for the text primary key.
        if (type == "table" && name == "prefs")
            hasTable = true;
        else if (type != "index" || name != "sqlite_autoindex_prefs_1")
            foreign += (foreign.empty() ? "" : ", ") + type + " '" + name + "'";
    }
    sqlite3_finalize(schema);
    // The loop also ends on a read error; only SQLITE_DONE shows that every row was seen.
    if (rc != SQLITE_DONE) return false;
    if (!foreign.empty()) {
        refusal_ = "not a preference store: it holds " + foreign;
        return false;
    }
    if (!hasTable) return true;

    sqlite3_stmt* columns = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &columns, nullptr) != SQLITE_OK) return false;
    std::string names;
    while ((rc = sqlite3_step(columns)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns, 1));
        names += (names.empty() ? "" : ",") + std::string(name ? name : "");
    }
    sqlite3_finalize(columns);
    if (rc != SQLITE_DONE) return false;
    // The order counts as well as the names: a table with the columns key,value,type is refused.
    if (names != "key,type,value") {
        refusal_ = "not a preference store: its prefs table has the columns " + names;
        return false;
    }
    return true;
}

// A row that doesn't fit is skipped and counted, while a read error fails the whole load. Skipped
// rows stay in the file until Commit replaces their key or clears the table.
bool PrefsStore::Load() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr) != SQLITE_OK)
        return false;
    std::size_t skipped = 0;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (!key || sqlite3_column_type(select, 1) != SQLITE_INTEGER) {
            ++skipped;
            continue;
        }
        const sqlite3_int64 type = sqlite3_column_int64(select, 1);
        // The type is compared as a 64-bit number before the cast: 4294967296 would otherwise
        // shrink to 0 and pass as Int32.
        auto value = type >= 0 && type < TypeCount ? ReadValue(select, static_cast<int>(type)) : std::nullopt;
        if (!value) {
            ++skipped;
            continue;
        }
        entries_.insert_or_assign(std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(select, 0))),
                                  std::move(*value));
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return false;
    if (skipped > 0)
        Log::Warning("Preference store '" + path_ + "': " + std::to_string(skipped) +
                     " entries of an unknown form were ignored.");
    return true;
}

void PrefsStore::Close() {
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // some. Finalizing null does nothing, so a second Close is harmless.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Only the key is noted; Commit looks up the value at that time, so several changes to one key
// cost one write.
void PrefsStore::MarkChanged(std::string_view key) {
    if (changed_.find(key) == changed_.end()) changed_.emplace(key);
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    MarkChanged(key);
}

void PrefsStore::DeleteAll() {
    entries_.clear();
    // The pending keys are covered by the full delete. Keys changed after this are noted afresh
    // and written after it.
    changed_.clear();
    clearAll_ = true;
}

bool PrefsStore::Commit() {
    // IMMEDIATE takes the write lock at once, so a competing writer shows up before any work is
    // done.
    if (!Exec(db_, "BEGIN IMMEDIATE")) return false;
    // The clearing must come before the keys, or it would delete the rows just written.
    bool ok = !clearAll_ || Exec(db_, "DELETE FROM prefs");
    for (auto it = changed_.begin(); ok && it != changed_.end(); ++it) {
        const std::string& key = *it;
        auto entry = entries_.find(key);
        // A changed key without an entry was deleted. If it never reached the file, the DELETE
        // matches no row and still succeeds.
        sqlite3_stmt* s = entry != entries_.end() ? upsert_ : remove_;
        // SQLite refuses new bindings on a statement that was stepped and not reset.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        ok = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
        if (ok && entry != entries_.end())
            ok = sqlite3_bind_int(s, 2, static_cast<int>(entry->second.index())) == SQLITE_OK &&
                 Bind(s, 3, entry->second) == SQLITE_OK;
        ok = ok && sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
    }
    if (ok && Exec(db_, "COMMIT")) return true;
    // Also reached when COMMIT fails; a transaction left open would make the next BEGIN fail.
    Exec(db_, "ROLLBACK");
    return false;
}

void PrefsStore::Save() {
    if (!db_) {
        // With no file to write to, the notes are dropped so that they don't pile up.
        changed_.clear();
        clearAll_ = false;
        return;
    }
    if (changed_.empty() && !clearAll_) return;
    if (!Commit()) {
        Log::Error("Preference store '" + path_ + "' couldn't be saved (" + sqlite3_errmsg(db_) +
                   "); the changes are kept for the next save.");
        return;
    }
    // Forgotten only after a successful commit, so a failed save is tried again in full.
    changed_.clear();
    clearAll_ = false;
}

// ---------------------------------------------------------------- process-wide store

namespace {
std::unique_ptr<PrefsStore>& Current() {
    static ProcessLocal<std::unique_ptr<PrefsStore>> store;
    static const bool hooked = [] {
        // A paused or unfocused application may be killed without another word; quitting is the last word.
        for (FramePhase phase : {FramePhase::Quit, FramePhase::Pause, FramePhase::FocusLoss})
            Engine::AddPhaseHook(phase, [] {
                // Looks the store up when the hook runs, so it saves the one in use then; there
                // may be none yet.
                if (Current()) Current()->Save();
            });
        return true;
    }();
    (void)hooked;
    return *store;
}
}  // namespace

void Prefs::UseFile(const std::string& path) {
    std::string file = path.empty() ? Application::PersistentDataPath() + "/prefs.sqlite" : path;
    // The old store is destroyed first, so its connection is closed before the new one opens,
    // possibly on the same file.
    Current().reset();
    Current() = std::make_unique<PrefsStore>(file);
}

void Prefs::UseMemory() {
    Current() = std::make_unique<PrefsStore>();
}

// Falls back to a memory-only store when none was chosen. The reference is valid until UseFile or
// UseMemory replaces the store.
PrefsStore& Prefs::Store() {
    auto& store = Current();
    if (!store) store = std::make_unique<PrefsStore>();
    return *store;
}

}  // namespace engine
