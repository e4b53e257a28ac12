#pragma once

#include <optional>
#include <string>

#include "engine/json/JsonUtility.h"

namespace ZantraGM {

// One server-defined player property, as the handshake answer lists it under "playerProperties".
struct ZanGmPlayerProperty {
    // The server's id of the property.
    int playerPropertyId = 0;
    // The key that callers use; none when the server sent none.
    std::optional<std::string> playerPropertyKey;
    // The current value as text; none for a property that is only available.
    std::optional<std::string> playerPropertyValue;
    // "boolean", "int", "string" or "json".
    std::string playerPropertyDataType;

    // Reads the fields by name from a JSON object: absent or null members keep their defaults, unknown ones
    // are ignored. engine::JsonFormError when the value is not an object or a member has the wrong kind
    // (an id beyond 32 bits among them).
    static ZanGmPlayerProperty FromJson(const engine::Json& value);

    bool operator==(const ZanGmPlayerProperty&) const = default;
};

}  // namespace ZantraGM
