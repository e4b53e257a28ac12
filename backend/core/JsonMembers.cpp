/*
 * Bounds, parses and checks JSON on its way into the client, reporting a refusal as an
 * engine::JsonFormError that says what was being read. ParseObject joins the size and depth limits
 * with the check of the root, and the ReadText overloads then take single members from an object,
 * differing only in how they store null.
 */
#include "backend/core/JsonMembers.h"

#include "engine/json/BoundedJson.h"

namespace ZantraGM {
namespace {

[[noreturn]] void NotAText(const char* key) {
    throw engine::JsonFormError(std::string("member \"") + key + "\": a text was expected");
}

}  // namespace

void JsonMembers::CheckTextSize(std::string_view text, std::string_view what) {
    // A text of exactly 16777216 bytes still passes.
    if (text.size() > MaxTextBytes) {
        throw engine::JsonFormError(std::string(what) + ": a text of " + std::to_string(text.size()) +
                                    " bytes exceeds the limit of " + std::to_string(MaxTextBytes));
    }
}

JsonMembers::Json JsonMembers::ParseObject(std::string_view text, std::string_view what) {
    Json value = engine::ParseBoundedJson(text, MaxTextBytes, MaxDepth, what);
    // Well-formed JSON such as [] or 3 gets through parsing, so the kind of the root is checked
    // separately.
    RequireObject(value, what);
    return value;
}

const JsonMembers::Json& JsonMembers::RequireObject(const Json& value, std::string_view what) {
    if (!value.is_object()) throw engine::JsonFormError(std::string(what) + ": a JSON object was expected");
    return value;
}

void JsonMembers::ReadText(const Json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    if (it->is_null()) {
        out.clear();
        return;
    }
    if (!it->is_string()) NotAText(key);
    out = it->get_ref<const std::string&>();
}

void JsonMembers::ReadText(const Json& object, const char* key, std::optional<std::string>& out) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    if (it->is_null()) {
        out.reset();
        return;
    }
    if (!it->is_string()) NotAText(key);
    out = it->get_ref<const std::string&>();
}

}  // namespace ZantraGM
