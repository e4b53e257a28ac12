// The small generic JSON reader. Nothing may come out of it; a value it reads reads back from its own
// compact text to an equal value, holds no NUL byte, and is refused with anything after it.
#include <cstdint>
#include <string>

#include "foundation/json/Json.h"
#include "tests/fuzz/FuzzSupport.h"

using Reader = ZantraUtils::Json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzsupport::Text(data, size);
    const Reader::Value value = Reader::Deserialize(input);
    if (value.is_null()) return 0;
    fuzzsupport::Require(input.find('\0') == std::string_view::npos, "a text with a NUL byte is refused");
    if (fuzzsupport::AllFinite(value))
        fuzzsupport::Require(Reader::Deserialize(value.dump()) == value,
                             "a value reads back from its compact text");
    fuzzsupport::Require(Reader::Deserialize(std::string(input) + " x").is_null(),
                         "trailing content is refused");
    return 0;
}
