#pragma once

#include <string_view>

#include "engine/json/JsonUtility.h"

namespace ZantraUtils {

// The small JSON reader: generic values from a JSON text.
//   object  -> a map from text to value (members in text order; a repeated name keeps its last value)
//   array   -> a list
//   number  -> a 64-bit integer when written without "."; a double when written with "." (exponent
//              allowed). A number without "." that is no whole 64-bit value (1e-3, or beyond the 64-bit
//              range) is read as the double it stands for rather than lost.
//   true/false -> booleans, strings -> texts, null -> none
// Text that does not parse (trailing content included), a null text and input nested deeper than
// MaxDepth give none. Nothing is thrown.
class Json {
  public:
    using Value = engine::Json;

    static constexpr int MaxDepth = 64;

    Json() = delete;

    static Value Deserialize(std::string_view text);
    // A null pointer stands for the absent text.
    static Value Deserialize(const char* text);
};

}  // namespace ZantraUtils
