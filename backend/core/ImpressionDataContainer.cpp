/*
 * Turns a session's impression totals into engine JSON text and back, refusing an oversized text
 * before it reaches the parser.
 */
#include "backend/core/ImpressionDataContainer.h"

#include "backend/core/JsonMembers.h"

namespace ZantraGM {

std::string ImpressionDataContainer::ToEngineJson() const {
    return engine::JsonUtility::ToJson(*this);
}

ImpressionDataContainer ImpressionDataContainer::FromEngineJson(std::string_view text) {
    JsonMembers::CheckTextSize(text, "impression totals");
    return engine::JsonUtility::FromJson<ImpressionDataContainer>(text);
}

}  // namespace ZantraGM
