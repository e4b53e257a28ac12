/*
 * Keeps the player's server-defined properties in a map by key, each value held as text beside its
 * declared data type. Handshake text goes through ReadPropertyLists into two lists, which CopyFrom
 * merges into a fresh map. Typed reads parse the stored text anew on each call, and a write checks
 * the value against the declared type before storing and sending it. A write can only change a
 * property the map already holds, so before the first CopyFrom it is refused.
 */
#include "backend/identity/ZanGmPlayerProperties.h"

#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "backend/core/JsonMembers.h"
#include "engine/text/Ascii.h"
#include "engine/text/NumberFormat.h"

namespace ZantraGM {
namespace {

// The cast matters: isspace is undefined for negative values, which a plain char can have for
// non-ASCII bytes. A zero byte counts as blank too.
bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '\0';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Accepts only the two words, so " true " reads as true while "1", "yes" and an empty text throw.
bool ParseBoolean(std::string_view text) {
    const std::string_view word = Trimmed(text);
    if (engine::Ascii::EqualsIgnoringCase(word, "True")) return true;
    if (engine::Ascii::EqualsIgnoringCase(word, "False")) return false;
    throw engine::FormatError();
}

// The text form of a written value, or none for a value of another type.
std::optional<std::string> AsText(const std::any& value) {
    // std::any matches only the exact stored type, so each text form needs its own cast. A null
    // pointer gives no text, which TrySetPlayerProperty then refuses as an invalid type.
    if (const auto* s = std::any_cast<std::string>(&value)) return *s;
    if (const auto* v = std::any_cast<std::string_view>(&value)) return std::string(*v);
    if (const auto* c = std::any_cast<const char*>(&value))
        return *c ? std::optional<std::string>(*c) : std::nullopt;
    if (const auto* m = std::any_cast<char*>(&value))
        return *m ? std::optional<std::string>(*m) : std::nullopt;
    return std::nullopt;
}

void ReadList(const engine::Json& array, std::vector<ZanGmPlayerProperty>& out,
              const ZantraLog::ZanLog& log) {
    for (const auto& entry : array) {
        // The try sits inside the loop, so a malformed entry costs only itself and the remaining
        // ones keep their order.
        try {
            out.push_back(ZanGmPlayerProperty::FromJson(entry));
        } catch (const engine::JsonFormError& e) {
            log.Error(std::string("A player property of the server's answer is left out: ") + e.what());
        }
    }
}

}  // namespace

ZanGmPlayerProperties::ZanGmPlayerProperties(Sender sendPlayerProperty)
    : send_(std::move(sendPlayerProperty)), log_("ZanGmPlayerProperties", ZantraLog::DebugLevels::Debug) {}

void ZanGmPlayerProperties::CopyFrom(const std::vector<ZanGmPlayerProperty>& availablePlayerProperties,
                                     const std::vector<ZanGmPlayerProperty>& currentPlayerProperties) {
    // The new map is built aside and moved in at the end, so an exception while copying leaves the
    // old properties untouched.
    std::map<std::string, ZanGmPlayerProperty> next;
    for (const auto& property : currentPlayerProperties) {
        if (property.playerPropertyKey) next.insert_or_assign(*property.playerPropertyKey, property);
    }
    for (const auto& property : availablePlayerProperties) {
        // A key with a current entry keeps that entry. Among available entries sharing a key the
        // first one wins, unlike the current list, where the last one does.
        if (!property.playerPropertyKey || next.contains(*property.playerPropertyKey)) continue;
        ZanGmPlayerProperty empty = property;
        // Cleared even if the available entry carried a value. Such a key then counts as known:
        // the text read returns true with nothing in it, while the typed reads throw.
        empty.playerPropertyValue.reset();
        next.emplace(*property.playerPropertyKey, std::move(empty));
    }
    current_ = std::move(next);
}

std::optional<ZanGmPlayerProperties::PropertyLists> ZanGmPlayerProperties::ReadPropertyLists(
    std::string_view text) const {
    const engine::Json object = JsonMembers::ParseObject(text, "player properties");
    const auto available = object.find("available");
    const auto current = object.find("current");
    // The end checks must come before is_array, as an end iterator must not be dereferenced. An
    // empty array passes and gives an empty list, which differs from no result.
    if (available == object.end() || current == object.end() || !available->is_array() ||
        !current->is_array())
        return std::nullopt;
    PropertyLists lists;
    ReadList(*available, lists.available, log_);
    ReadList(*current, lists.current, log_);
    return lists;
}

// Null means an unknown key; a pointer to an empty optional means a known key without a value. The
// pointer aims into the map, so it must not be kept across a CopyFrom.
const std::optional<std::string>* ZanGmPlayerProperties::Find(const std::string& key) const {
    const auto it = current_.find(key);
    return it == current_.end() ? nullptr : &it->second.playerPropertyValue;
}

const std::string& ZanGmPlayerProperties::RequireValue(const std::optional<std::string>& text) {
    if (!text) throw std::invalid_argument("Value cannot be null.");
    return *text;
}

bool ZanGmPlayerProperties::TryGetPlayerProperty(const std::string& key,
                                                 std::optional<std::string>& value) const {
    value.reset();
    const std::optional<std::string>* text = Find(key);
    if (!text) return false;
    value = *text;
    return true;
}

bool ZanGmPlayerProperties::TryGetPlayerProperty(const std::string& key, bool& value) const {
    // Stays false if the parsing below throws, because the assignment is then not reached.
    value = false;
    const std::optional<std::string>* text = Find(key);
    if (!text) return false;
    value = ParseBoolean(RequireValue(*text));
    return true;
}

bool ZanGmPlayerProperties::TryGetPlayerProperty(const std::string& key, int& value) const {
    value = 0;
    const std::optional<std::string>* text = Find(key);
    if (!text) return false;
    value = engine::NumberFormat::ParseInt32(RequireValue(*text), engine::Culture::Invariant());
    return true;
}

bool ZanGmPlayerProperties::TrySetPlayerProperty(const std::string& key, const std::any& value) {
    const auto it = current_.find(key);
    if (it == current_.end()) {
        log_.Error("User property with key " + key + " does not exist in CurrentPlayerProperties.");
        return false;
    }
    ZanGmPlayerProperty& property = it->second;
    const std::string& type = property.playerPropertyDataType;

    std::string text;
    // The casts do not convert, so a long or an unsigned number matches no branch and is refused
    // as an invalid type.
    if (const auto* flag = std::any_cast<bool>(&value)) {
        // As in the other branches, the type is checked before anything changes, so a refused
        // write keeps the old value and sends nothing.
        if (type != "boolean") {
            log_.Error("Property is not a valid boolean.");
            return false;
        }
        // The same words that ParseBoolean reads, so a written flag can be read back.
        text = *flag ? "True" : "False";
    } else if (const auto* number = std::any_cast<std::int32_t>(&value)) {
        if (type != "int") {
            log_.Error("Property is not a valid integer.");
            return false;
        }
        text = std::to_string(*number);
    } else if (auto written = AsText(value)) {
        if (type != "string" && type != "json") {
            log_.Error("Property is not a valid string.");
            return false;
        }
        text = std::move(*written);
    } else {
        log_.Error("Property is not a valid type.");
        return false;
    }

    property.playerPropertyValue = text;
    // The new value is already in the map when the sender runs. The sender gets the numeric id,
    // not the key.
    if (send_) send_(property.playerPropertyId, text);
    return true;
}

}  // namespace ZantraGM
