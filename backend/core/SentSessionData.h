#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ZantraGM {

// One session record: play time, the session's impression totals and, when remote player data is on,
// one player-data delta. Both JSON forms use the one-letter member names.
struct SentSessionData {
    std::string k;                 // player id in decimal, "_", creation time in whole Unix seconds
    std::int32_t d = 0;            // seconds of play
    std::string i;                 // impression totals text (engine form of ImpressionDataContainer, or "{}")
    std::optional<std::string> r;  // player-data delta, compacted; none when the record carries no patch
    std::uint64_t c = 0;           // the delta's number in the device's delta count; 0 without a delta

    const std::string& Key() const { return k; }
    void SetKey(std::string value) { k = std::move(value); }
    std::int32_t Duration() const { return d; }
    void SetDuration(std::int32_t value) { d = value; }
    const std::string& ImpressionData() const { return i; }
    void SetImpressionData(std::string value) { i = std::move(value); }
    const std::optional<std::string>& RemotePlayerDataDiff() const { return r; }
    // Stores the delta compacted (JSONExtensions::CompressString).
    void SetRemotePlayerDataDiff(std::string_view value);
    std::uint64_t RemotePlayerDataCount() const { return c; }
    void SetRemotePlayerDataCount(std::uint64_t value) { c = value; }

    // Drops the delta: `r` becomes the compacted empty text "" and `c` 0; play time and impressions stay.
    void ClearRemoteData();

    bool operator==(const SentSessionData&) const = default;
};

}  // namespace ZantraGM
