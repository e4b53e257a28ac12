#pragma once

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "backend/identity/ZanGmPlayerProperty.h"
#include "foundation/log/ZanLog.h"

namespace ZantraGM {

// The server-defined properties of the player: typed reads, and a checked write that sends the new value
// to the server. Filled from each handshake answer that carries both property lists.
class ZanGmPlayerProperties {
  public:
    // Posts one property's new value to the backend in the background (the backend client's
    // SendPlayerProperty).
    using Sender = std::function<void(int propertyId, const std::string& value)>;

    struct PropertyLists {
        std::vector<ZanGmPlayerProperty> available;
        std::vector<ZanGmPlayerProperty> current;
    };

    // Without a sender, accepted writes change the local value only.
    explicit ZanGmPlayerProperties(Sender sendPlayerProperty = {});

    // Property key to property; empty until the first answer that carries properties.
    const std::map<std::string, ZanGmPlayerProperty>& CurrentPlayerProperties() const { return current_; }

    // Replaces the map: every current property under its key (a key listed twice keeps its last entry),
    // then every available property whose key is not there yet, with no value. Entries without a key
    // are left out.
    void CopyFrom(const std::vector<ZanGmPlayerProperty>& availablePlayerProperties,
                  const std::vector<ZanGmPlayerProperty>& currentPlayerProperties);

    // The two lists of a handshake answer's decoded "playerProperties" text, or none when "available" or
    // "current" is missing or not an array. An entry that is not a property record is left out and
    // logged. engine::JsonFormError when the text is not a JSON object (or is oversized or too deep).
    std::optional<PropertyLists> ReadPropertyLists(std::string_view text) const;

    // Each read sets `value` to its type's empty value first and returns false for an unknown key. For a
    // known key it returns true with the stored text (which may be none), or that text read strictly as
    // "True"/"False" (any letter case, blanks around), as a 32-bit integer, or as JSON of T. A text that
    // does not read as the type throws: engine::FormatError or engine::OverflowError for bool and int,
    // the JSON library's error for T, std::invalid_argument when there is no value.
    bool TryGetPlayerProperty(const std::string& key, std::optional<std::string>& value) const;
    bool TryGetPlayerProperty(const std::string& key, bool& value) const;
    bool TryGetPlayerProperty(const std::string& key, int& value) const;
    template <class T>
    bool TryGetPlayerProperty(const std::string& key, T& value) const {
        static_assert(!std::is_same_v<T, std::string>, "the text read takes a std::optional<std::string>");
        value = T{};
        const std::optional<std::string>* text = Find(key);
        if (!text) return false;
        value = engine::Json::parse(RequireValue(*text)).template get<T>();
        return true;
    }

    // Writes a value of the property's data type: a bool to "boolean", a 32-bit int to "int", a text
    // (std::string, std::string_view or const char*) to "string" or "json". Anything else, an empty
    // value among them, is refused. An accepted value is stored as text ("True"/"False", decimal digits,
    // the text) and handed to the sender; the result does not wait for the server.
    bool TrySetPlayerProperty(const std::string& key, const std::any& value);

    ZantraLog::ZanLog& Log() { return log_; }

  private:
    const std::optional<std::string>* Find(const std::string& key) const;
    static const std::string& RequireValue(const std::optional<std::string>& text);

    std::map<std::string, ZanGmPlayerProperty> current_;
    Sender send_;
    ZantraLog::ZanLog log_;
};

}  // namespace ZantraGM
