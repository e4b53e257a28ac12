#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/core/SentSessionDataContainer.h"
#include "engine/json/JsonUtility.h"
#include "foundation/json/JsonDiffPatch.h"
#include "foundation/log/ZanLog.h"

// Text and queue helpers of session reporting.
namespace ZantraGM::detail {

// Player data (the export or the server's copy) is bounded before it is parsed.
inline constexpr std::size_t kMaxPlayerDataBytes = std::size_t{16} * 1024 * 1024;
inline constexpr int kMaxPlayerDataDepth = 128;

// Parses player-data text; std::runtime_error when it is too large, too deep or no JSON.
engine::Json ParsePlayerData(std::string_view text);

// The server's copy with every queued delta applied in the order the backend applies them (by count,
// ascending; records without a delta skipped). None when no record carries a delta. Errors of reading
// or applying reach the caller.
std::optional<std::string> ReplayQueuedDeltas(const foundation::json::JsonDiffPatch& jsonDiffPatch,
                                              std::string_view serverCopy,
                                              const SentSessionDataContainer& queue);

// The queue for an upload. An unreadable stored text is not left to block every later upload: it is
// kept under the side key, logged, and a fresh queue starts.
SentSessionDataContainer ReadQueueForUpload(const ZantraLog::ZanLog& log);

std::string JoinKeys(const std::vector<std::string>& keys);
// The comma-joined `stored` keys without one occurrence of each of the comma-joined `carried` keys.
std::string RemoveKeys(std::string_view stored, std::string_view carried);

// An estimate truncated to a whole number; non-finite values give 0, values beyond the range its limit.
std::int64_t TruncatedRevenue(double revenue);

}  // namespace ZantraGM::detail
