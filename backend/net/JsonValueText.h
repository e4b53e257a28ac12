#pragma once

#include <string>

#include "engine/json/JsonUtility.h"

namespace ZantraGM {

// The text form of a value of the small JSON reader, as the client's readers take a member "as text":
// a text as itself, whole numbers in decimal digits, other numbers in the invariant general form of 15
// significant digits (2.0 is "2"), booleans "True" and "False", lists and maps as compact JSON.
// std::invalid_argument for none (null), which has no text.
std::string JsonValueText(const engine::Json& value);

}  // namespace ZantraGM
