#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/core/ImpressionData.h"
#include "engine/json/JsonUtility.h"

namespace ZantraGM {

// The impression totals of a session as they wait in the preference store, in the engine's JSON form:
// {"impressionDataList":[{"g":"","n":"NaN","f":"BANNER","c":3,"r":0.0}]}.
struct ImpressionDataContainer {
    std::vector<ImpressionData> impressionDataList;

    static auto JsonFields() {
        return std::make_tuple(
            engine::Field("impressionDataList", &ImpressionDataContainer::impressionDataList));
    }

    // The engine's JSON form, compact.
    std::string ToEngineJson() const;
    // Reads the engine's JSON form (absent members keep their defaults, unknown ones are ignored);
    // engine::JsonFormError for a text that is not such a form or is too large to be one.
    static ImpressionDataContainer FromEngineJson(std::string_view text);
};

}  // namespace ZantraGM
