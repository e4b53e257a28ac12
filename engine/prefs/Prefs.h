#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A typed key-value store. Entries live in memory; a store opened on a file writes every change made since
// the last save to it in one SQLite transaction on Save, so a process killed at any moment leaves the file
// readable and holding exactly what the last completed save held. A read of an entry with another type
// than the one it was written with gives the caller's default.
class PrefsStore {
  public:
    using Value = std::variant<std::int32_t, float, std::string, bool, std::int64_t, double, std::uint32_t,
                               std::uint64_t>;

    // A store in memory only: Save keeps nothing.
    PrefsStore();
    // A store on the file, created when missing. A file that cannot be opened or read, or that holds
    // anything but a preference store, is left exactly as it is and logged with the reason; the store
    // then works in memory only.
    explicit PrefsStore(const std::string& path);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool IsPersistent() const { return db_ != nullptr; }

    void SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
    void SetBool(std::string_view key, bool value) { Set(key, value); }
    void SetInt64(std::string_view key, std::int64_t value) { Set(key, value); }
    void SetDouble(std::string_view key, double value) { Set(key, value); }
    void SetUInt32(std::string_view key, std::uint32_t value) { Set(key, value); }
    void SetUInt64(std::string_view key, std::uint64_t value) { Set(key, value); }

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const {
        return Get(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const { return Get(key, defaultValue); }
    std::string GetString(std::string_view key, std::string defaultValue = {}) const {
        return Get(key, std::move(defaultValue));
    }
    bool GetBool(std::string_view key, bool defaultValue = false) const { return Get(key, defaultValue); }
    std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0) const {
        return Get(key, defaultValue);
    }
    double GetDouble(std::string_view key, double defaultValue = 0.0) const { return Get(key, defaultValue); }
    std::uint32_t GetUInt32(std::string_view key, std::uint32_t defaultValue = 0) const {
        return Get(key, defaultValue);
    }
    std::uint64_t GetUInt64(std::string_view key, std::uint64_t defaultValue = 0) const {
        return Get(key, defaultValue);
    }

    bool HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }
    // Every entry, in key order (what a caller that exports the whole store walks).
    const std::map<std::string, Value, std::less<>>& Entries() const { return entries_; }
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Commits the changes since the last save. A failed commit is logged and the changes stay pending, so
    // the next save tries them again.
    void Save();

  private:
    template <class T>
    void Set(std::string_view key, T value) {
        auto it = entries_.find(key);
        if (it == entries_.end())
            entries_.emplace(std::string(key), Value(std::move(value)));
        else
            it->second = Value(std::move(value));
        MarkChanged(key);
    }
    template <class T>
    T Get(std::string_view key, T defaultValue) const {
        auto it = entries_.find(key);
        if (it == entries_.end()) return defaultValue;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return defaultValue;
    }
    void MarkChanged(std::string_view key);
    bool Open();
    bool IsOwnFile(bool& hasTable);
    bool Load();
    bool Commit();
    void Close();

    std::map<std::string, Value, std::less<>> entries_;
    std::set<std::string, std::less<>> changed_;
    bool clearAll_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::string path_;
    std::string refusal_;  // why the file was refused, when the reason is ours rather than SQLite's
};

// The application's preference store: in memory until UseFile opens the file in the data directory.
// Committed on Save, when the application is paused or loses focus, and when it quits.
class Prefs {
  public:
    // Opens (or creates) the store's file; the default is "prefs.sqlite" in
    // Application::PersistentDataPath(). Entries not yet saved are dropped.
    static void UseFile(const std::string& path = {});
    static void UseMemory();
    static PrefsStore& Store();

    static void SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string value) {
        Store().SetString(key, std::move(value));
    }
    static void SetBool(std::string_view key, bool value) { Store().SetBool(key, value); }
    static void SetInt64(std::string_view key, std::int64_t value) { Store().SetInt64(key, value); }
    static void SetDouble(std::string_view key, double value) { Store().SetDouble(key, value); }
    static void SetUInt32(std::string_view key, std::uint32_t value) { Store().SetUInt32(key, value); }
    static void SetUInt64(std::string_view key, std::uint64_t value) { Store().SetUInt64(key, value); }

    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string defaultValue = {}) {
        return Store().GetString(key, std::move(defaultValue));
    }
    static bool GetBool(std::string_view key, bool defaultValue = false) {
        return Store().GetBool(key, defaultValue);
    }
    static std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0) {
        return Store().GetInt64(key, defaultValue);
    }
    static double GetDouble(std::string_view key, double defaultValue = 0.0) {
        return Store().GetDouble(key, defaultValue);
    }
    static std::uint32_t GetUInt32(std::string_view key, std::uint32_t defaultValue = 0) {
        return Store().GetUInt32(key, defaultValue);
    }
    static std::uint64_t GetUInt64(std::string_view key, std::uint64_t defaultValue = 0) {
        return Store().GetUInt64(key, defaultValue);
    }

    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static void Save() { Store().Save(); }
};

}  // namespace engine
