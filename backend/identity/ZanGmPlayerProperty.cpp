/*
 * Turns one JSON object into a property record: it starts from the defaults and lets a helper fill
 * each member by name, so an absent member simply leaves its default in place.
 */
#include "backend/identity/ZanGmPlayerProperty.h"

#include "backend/core/JsonMembers.h"

namespace ZantraGM {

ZanGmPlayerProperty ZanGmPlayerProperty::FromJson(const engine::Json& value) {
    const auto& object = JsonMembers::RequireObject(value, "player property");
    ZanGmPlayerProperty property;
    JsonMembers::ReadValue(object, "playerPropertyId", property.playerPropertyId);
    JsonMembers::ReadText(object, "playerPropertyKey", property.playerPropertyKey);
    JsonMembers::ReadText(object, "playerPropertyValue", property.playerPropertyValue);
    JsonMembers::ReadText(object, "playerPropertyDataType", property.playerPropertyDataType);
    return property;
}

}  // namespace ZantraGM
