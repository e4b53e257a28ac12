#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/JsonUtility.h"

namespace ZantraGM {

// Reading the backend's JSON forms: texts that the backend client reads back (from the preference store
// or an answer) are bounded before they are parsed, and each member is checked as it is read.
struct JsonMembers {
    using Json = engine::Json;

    // A queue of unsent session records stays far below this, a damaged entry may not.
    static constexpr std::size_t MaxTextBytes = std::size_t{16} * 1024 * 1024;
    // The client's own forms nest at most four levels deep; deeper input is rejected instead of parsed.
    static constexpr int MaxDepth = 32;

    // engine::JsonFormError naming `what` when the text is longer than MaxTextBytes.
    static void CheckTextSize(std::string_view text, std::string_view what);

    // Parses a bounded JSON text that must be an object; every failure is an engine::JsonFormError naming
    // `what`.
    static Json ParseObject(std::string_view text, std::string_view what);

    // The object `value` must be, or an engine::JsonFormError naming `what`.
    static const Json& RequireObject(const Json& value, std::string_view what);

    // Member readers: an absent member leaves `out` as it is; a member of the wrong kind or outside the
    // field's range is an engine::JsonFormError naming the member. Null reads as "" for a text, as none for
    // an optional text, and as absent for numbers.
    static void ReadText(const Json& object, const char* key, std::string& out);
    static void ReadText(const Json& object, const char* key, std::optional<std::string>& out);

    template <class T>
    static void ReadValue(const Json& object, const char* key, T& out) {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) return;
        try {
            engine::JsonForm<T>::Read(*it, out);
        } catch (const engine::JsonFormError& e) {
            throw engine::JsonFormError(std::string("member \"") + key + "\": " + e.what());
        }
    }
};

}  // namespace ZantraGM
