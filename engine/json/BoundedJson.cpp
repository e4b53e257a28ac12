#include "engine/json/BoundedJson.h"

#include <string>

namespace engine {

Json ParseBoundedJson(std::string_view text, std::size_t maxBytes, int maxDepth, std::string_view what) {
    if (text.size() > maxBytes)
        throw JsonFormError(std::string(what) + ": a text of " + std::to_string(text.size()) +
                            " bytes exceeds the limit of " + std::to_string(maxBytes));
    // The JSON reader takes a NUL byte for the end of the input and would read only what comes before
    // it; JSON itself allows no NUL anywhere, so such a text is no JSON text at all.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        throw JsonFormError(std::string(what) + ": not a JSON text: a NUL byte at offset " +
                            std::to_string(nul));
    bool tooDeep = false;
    const Json::parser_callback_t depthGuard = [&tooDeep, maxDepth](int depth, Json::parse_event_t event,
                                                                    Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= maxDepth)
            tooDeep = true;
        return !tooDeep;
    };
    Json value;
    try {
        value = Json::parse(text.begin(), text.end(), depthGuard);
    } catch (const Json::exception& e) {
        throw JsonFormError(std::string(what) + ": not a JSON text: " + e.what());
    }
    if (tooDeep)
        throw JsonFormError(std::string(what) + ": nested deeper than " + std::to_string(maxDepth) +
                            " levels");
    return value;
}

}  // namespace engine
