#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "stats/BaseStat.h"

namespace ZantraGM::YolStats {

// The stat table: stats by key, enumerated in the order the keys were first added. Replacing the stat
// under a key keeps the key's place. The stores hold the caller's table itself (a shared object), so a
// stat that a load puts under a key is what the caller finds there too.
class StatDictionary {
  public:
    using Entry = std::pair<std::string, std::shared_ptr<BaseStat>>;
    using const_iterator = std::vector<Entry>::const_iterator;

    StatDictionary() = default;
    // ArgumentException for a repeated key or an absent stat.
    StatDictionary(std::initializer_list<Entry> entries);
    StatDictionary(const StatDictionary&) = default;
    StatDictionary& operator=(const StatDictionary&) = default;

    // ArgumentException when the key is already there or the stat is absent.
    void Add(std::string key, std::shared_ptr<BaseStat> stat);
    // Adds, or replaces in place. ArgumentException for an absent stat.
    void Set(const std::string& key, std::shared_ptr<BaseStat> stat);
    bool Remove(const std::string& key);

    // KeyNotFoundException for a key the table does not hold.
    const std::shared_ptr<BaseStat>& At(const std::string& key) const;
    // Absent for a key the table does not hold.
    std::shared_ptr<BaseStat> Find(const std::string& key) const;
    bool ContainsKey(const std::string& key) const { return index_.contains(key); }

    std::size_t Count() const { return entries_.size(); }
    // The entries in order, copied, for walks during which the table may change.
    std::vector<Entry> Snapshot() const { return entries_; }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

  private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace ZantraGM::YolStats
