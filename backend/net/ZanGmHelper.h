#pragma once

#include <cstddef>
#include <string_view>

#include "engine/json/JsonUtility.h"
#include "foundation/log/ZanLog.h"

namespace ZantraGM {

// The answer check of the backend's answers.
class ZanGmHelper {
  public:
    // A member text longer than this is cut in the error line, so a large answer cannot flood the log.
    static constexpr std::size_t MaxLoggedTextBytes = 256;

    ZanGmHelper() = delete;

    // "ZanGmHelper" at Info, so its errors are written.
    static ZantraLog::ZanLog& Log();

    // True when the body is a JSON object whose member "ServerReturnCode", taken as text, reads as the
    // 32-bit integer 0. `result` is always written: the parsed object, or none (null) when the body is no
    // JSON object. A rejected object is logged as an error:
    //   Server Error! ServerReturnCode: <code>[ result["ServerReturnCode"] = <member text>]
    // with code -1 when the member is missing or no integer, and the suffix only when the member exists.
    // A body that is no JSON object, or whose member has no text (null), is rejected without a log line
    // and leaves `result` none.
    static bool TryGetServerResult(std::string_view response, engine::Json& result);
};

}  // namespace ZantraGM
