/*
 * Prepares stored session data for an upload and keeps the comma-joined key lists that go with it.
 * The queue is read from the preferences, its deltas are patched in order onto the server's copy
 * of the player data, and the result is returned as JSON text. Reading the queue recovers from
 * unreadable text by itself, whereas errors in player data are thrown to the caller. The remaining
 * helpers are pure functions on keys and revenue.
 */
#include "backend/reporting/detail/ReportingText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "backend/reporting/ZanGmSessionReporting.h"
#include "engine/json/BoundedJson.h"
#include "engine/prefs/Prefs.h"

namespace ZantraGM::detail {
namespace {

// The returned views point into the text, which must outlive them. Empty text gives no keys
// instead of one empty key, but an empty part between commas is kept: "a,,b" gives three entries.
std::vector<std::string_view> SplitKeys(std::string_view text) {
    std::vector<std::string_view> keys;
    if (text.empty()) return keys;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        keys.push_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return keys;
}

}  // namespace

engine::Json ParsePlayerData(std::string_view text) {
    try {
        return engine::ParseBoundedJson(text, kMaxPlayerDataBytes, kMaxPlayerDataDepth, "the player data");
    } catch (const engine::JsonFormError& e) {
        throw std::runtime_error(std::string("The player data cannot be read: ") + e.what());
    }
}

std::optional<std::string> ReplayQueuedDeltas(const foundation::json::JsonDiffPatch& jsonDiffPatch,
                                              std::string_view serverCopy,
                                              const SentSessionDataContainer& queue) {
    // Pointers into the queue avoid copying the records, so the queue must stay unchanged until
    // the replay ends.
    std::vector<const SentSessionData*> records;
    for (const auto& [type, collection] : queue.SentSessionDataCollectionByMediationType())
        for (const auto& record : *collection.impressionDataList)
            if (record.r && !record.r->empty()) records.push_back(&record);
    if (records.empty()) return std::nullopt;
    // Stable sorting keeps records of equal count in the order they were collected, so the same
    // queue gives the same result. Order matters because each patch works on the outcome of the
    // one before.
    std::stable_sort(records.begin(), records.end(),
                     [](const SentSessionData* a, const SentSessionData* b) { return a->c < b->c; });
    engine::Json document = ParsePlayerData(serverCopy.empty() ? "{}" : serverCopy);
    for (const SentSessionData* record : records)
        document = jsonDiffPatch.Patch(std::move(document), ParsePlayerData(*record->r));
    return document.dump();
}

SentSessionDataContainer ReadQueueForUpload(const ZantraLog::ZanLog& log) {
    const std::string text = engine::Prefs::GetString(ZanGmSessionReporting::SentSessionDataKey, "{}");
    try {
        return SentSessionDataContainer::FromLibraryJson(text);
    } catch (const std::exception& e) {
        // The old text is put under the side key before the fresh queue overwrites the main one;
        // the other way round, a failure in between could lose it.
        engine::Prefs::SetString(ZanGmSessionReporting::UnreadableSentSessionDataKey, text);
        SentSessionDataContainer fresh;
        ZanGmSessionReporting::SetSentSessionData(fresh.ToLibraryJson());
        engine::Prefs::Save();
        log.Error(std::string("The stored session queue could not be read and is kept under \"") +
                  std::string(ZanGmSessionReporting::UnreadableSentSessionDataKey) +
                  "\"; a new queue starts. Reason: " + e.what());
        return fresh;
    }
}

std::string JoinKeys(const std::vector<std::string>& keys) {
    std::string joined;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) joined += ',';
        joined += keys[i];
    }
    return joined;
}

std::string RemoveKeys(std::string_view stored, std::string_view carried) {
    std::vector<std::string_view> remaining = SplitKeys(stored);
    for (const std::string_view key : SplitKeys(carried)) {
        // Only the first match goes, so a key added again later survives: stored "a,b,a" without
        // carried "a" leaves "b,a". A carried key that is not stored is ignored.
        const auto found = std::find(remaining.begin(), remaining.end(), key);
        if (found != remaining.end()) remaining.erase(found);
    }
    std::string joined;
    for (std::size_t i = 0; i < remaining.size(); ++i) {
        if (i > 0) joined += ',';
        joined += remaining[i];
    }
    return joined;
}

std::int64_t TruncatedRevenue(double revenue) {
    if (!std::isfinite(revenue)) return 0;
    // Converting a double outside the 64-bit range is undefined behaviour. The bound sits just
    // below the real limit of about 9.22e18, so the cast further down always fits; 2.9 gives 2 and
    // -2.9 gives -2.
    if (revenue >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (revenue <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(revenue);
}

}  // namespace ZantraGM::detail
