#pragma once

#include <string>

#include "engine/json/JsonUtility.h"

namespace testsupport::backend {

// The text of a backend answer: {"ServerReturnCode": code} followed by the given members in their order.
inline std::string ServerAnswer(int code, const engine::Json& members = engine::Json::object()) {
    engine::Json answer = engine::Json::object();
    answer["ServerReturnCode"] = code;
    for (const auto& [key, value] : members.items()) answer[key] = value;
    return answer.dump();
}

}  // namespace testsupport::backend
