/*
 * Keeps the entries in a vector, in the order their keys were added, beside a hash index from key
 * to vector position. Add, Set and Remove keep the two in step: for each position i, index_ maps
 * entries_[i].first to i. Lookups go through the index.
 */
#include "stats/store/StatDictionary.h"

#include "stats/StatErrors.h"
#include "stats/store/StoreErrors.h"

namespace ZantraGM::YolStats {

namespace {
void ThrowIfAbsent(const std::shared_ptr<BaseStat>& stat) {
    if (!stat) throw ArgumentException("Value cannot be null. (Parameter 'value')");
}
}  // namespace

StatDictionary::StatDictionary(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) Add(entry.first, entry.second);
}

void StatDictionary::Add(std::string key, std::shared_ptr<BaseStat> stat) {
    ThrowIfAbsent(stat);
    if (index_.contains(key))
        throw ArgumentException("An item with the same key has already been added. Key: " + key);
    // The size before the append is the new entry's position. The key is copied here because the
    // next line moves it away.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(stat));
}

void StatDictionary::Set(const std::string& key, std::shared_ptr<BaseStat> stat) {
    ThrowIfAbsent(stat);
    auto it = index_.find(key);
    if (it == index_.end()) {
        Add(key, std::move(stat));
        return;
    }
    entries_[it->second].second = std::move(stat);
}

bool StatDictionary::Remove(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    const std::size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // Erasing shifts the later entries down by one: removing B from A, B, C, D rewrites C to 1 and
    // D to 2.
    for (std::size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    return true;
}

// The reference points into the vector, so a later Add or Remove can leave it dangling.
const std::shared_ptr<BaseStat>& StatDictionary::At(const std::string& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) throw KeyNotFoundException(key);
    return entries_[it->second].second;
}

std::shared_ptr<BaseStat> StatDictionary::Find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].second;
}

}  // namespace ZantraGM::YolStats
