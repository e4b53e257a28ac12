#include "backend/identity/ZanGmPlayerProperty.h"

#include "backend/core/detail/JsonFields.h"

namespace ZantraGM {

ZanGmPlayerProperty ZanGmPlayerProperty::FromJson(const engine::Json& value) {
    const auto& object = detail::RequireObject(value, "player property");
    ZanGmPlayerProperty property;
    detail::ReadValue(object, "playerPropertyId", property.playerPropertyId);
    detail::ReadText(object, "playerPropertyKey", property.playerPropertyKey);
    detail::ReadText(object, "playerPropertyValue", property.playerPropertyValue);
    detail::ReadText(object, "playerPropertyDataType", property.playerPropertyDataType);
    return property;
}

}  // namespace ZantraGM
