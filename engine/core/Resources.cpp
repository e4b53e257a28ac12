/*
 * Keeps a process-wide map from name and type to a loader and its cached instance, both held as
 * shared_ptr<void>. Registering only stores the loader; the load functions run it when nothing is
 * cached and keep what it returns. The header's templates use the same typeid to register and to
 * load, which is what makes their casts back to T valid.
 */
#include "engine/core/Resources.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {
struct Entry {
    std::function<std::shared_ptr<void>()> loader;
    std::shared_ptr<void> loaded;
};

using Key = std::pair<std::string, std::type_index>;

// Being transparent, it lets lookups pass a string_view pair without building a std::string. Name
// is compared before type, which gives LoadAllErased its name order.
struct KeyLess {
    using is_transparent = void;
    static bool Less(std::string_view an, std::type_index at, std::string_view bn, std::type_index bt) {
        if (an != bn) return an < bn;
        return at < bt;
    }
    bool operator()(const Key& a, const Key& b) const { return Less(a.first, a.second, b.first, b.second); }
    bool operator()(const Key& a, const std::pair<std::string_view, std::type_index>& b) const {
        return Less(a.first, a.second, b.first, b.second);
    }
    bool operator()(const std::pair<std::string_view, std::type_index>& a, const Key& b) const {
        return Less(a.first, a.second, b.first, b.second);
    }
};

std::map<Key, Entry, KeyLess>& Registry() {
    static ProcessLocal<std::map<Key, Entry, KeyLess>> registry;
    return *registry;
}
}  // namespace

void Resources::RegisterErased(std::string name, std::type_index type,
                               std::function<std::shared_ptr<void>()> loader) {
    Registry()[Key{std::move(name), type}] = Entry{std::move(loader), nullptr};
}

std::shared_ptr<void> Resources::LoadErased(std::string_view name, std::type_index type) {
    auto& registry = Registry();
    auto it = registry.find(std::pair<std::string_view, std::type_index>{name, type});
    if (it == registry.end()) return nullptr;
    // A null result is not remembered as loaded, so such a loader runs again on the next load.
    if (!it->second.loaded) it->second.loaded = it->second.loader();
    return it->second.loaded;
}

std::vector<std::shared_ptr<void>> Resources::LoadAllErased(std::string_view folder, std::type_index type) {
    std::vector<std::shared_ptr<void>> all;
    // The slash keeps the folder "ui" from also matching "uix/a".
    const std::string prefix = std::string(folder) + "/";
    for (auto& [key, entry] : Registry()) {
        if (key.second != type || key.first.compare(0, prefix.size(), prefix) != 0) continue;
        if (!entry.loaded) entry.loaded = entry.loader();
        if (entry.loaded) all.push_back(entry.loaded);
    }
    return all;
}

bool Resources::HasErased(std::string_view name, std::type_index type) {
    return Registry().contains(std::pair<std::string_view, std::type_index>{name, type});
}

}  // namespace engine
