/*
 * Parses a server response and judges it by the return code inside: success is a JSON object whose
 * code reads as 0. An object with another code is logged and still handed back, whereas text that
 * does not parse leaves the result empty without a log line from here.
 */
#include "backend/net/ZanGmHelper.h"

#include <string>

#include "backend/net/JsonValueText.h"
#include "engine/core/ProcessState.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "foundation/json/Json.h"

namespace ZantraGM {
namespace {

constexpr const char* kReturnCodeKey = "ServerReturnCode";

// Cuts at a UTF-8 character boundary.
std::string Bounded(std::string text) {
    if (text.size() <= ZanGmHelper::MaxLoggedTextBytes) return text;
    // Steps back over continuation bytes (10xxxxxx), so a character straddling the limit is
    // dropped whole.
    std::size_t cut = ZanGmHelper::MaxLoggedTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text + "...";
}

}  // namespace

ZantraLog::ZanLog& ZanGmHelper::Log() {
    static engine::ProcessLocal<ZantraLog::ZanLog> log(
        [] { return ZantraLog::ZanLog("ZanGmHelper", ZantraLog::DebugLevels::Info); });
    return *log;
}

bool ZanGmHelper::TryGetServerResult(std::string_view response, engine::Json& result) {
    try {
        engine::Json parsed = ZantraUtils::Json::Deserialize(response);
        result = parsed.is_object() ? std::move(parsed) : engine::Json();
        // Reading a member of no object is the reader's failure: no log line.
        if (!result.is_object()) return false;

        // Stays -1 when the code is missing or not a 32-bit integer, so both count as errors.
        std::int32_t code = -1;
        const auto member = result.find(kReturnCodeKey);
        std::string memberText;
        if (member != result.end()) {
            // Going through text lets 0 and "0" both succeed. A null member throws here, so the
            // catch below empties the already filled result.
            memberText = JsonValueText(*member);
            std::int32_t parsedCode = 0;
            if (engine::NumberFormat::TryParseInt32(memberText, parsedCode, engine::Culture::Invariant()))
                code = parsedCode;
        }
        if (code == 0) return true;

        std::string line = "Server Error! ServerReturnCode: " + std::to_string(code);
        if (member != result.end())
            line += " result[\"ServerReturnCode\"] = " + Bounded(std::move(memberText));
        Log().Error(line);
        return false;
    } catch (const std::exception&) {
        result = engine::Json();
        return false;
    }
}

}  // namespace ZantraGM
