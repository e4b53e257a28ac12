/*
 * Gives each kind of JSON value one text form by switching on its stored type; whole numbers have
 * their own cases so that they do not lose digits through a double.
 */
#include "backend/net/JsonValueText.h"

#include <stdexcept>

#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"

namespace ZantraGM {

std::string JsonValueText(const engine::Json& value) {
    switch (value.type()) {
        case engine::Json::value_t::null:
            throw std::invalid_argument("a null value has no text");
        case engine::Json::value_t::string:
            return value.get<std::string>();
        case engine::Json::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        case engine::Json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        // Separate from the signed case because values above 9223372036854775807 do not fit in an
        // int64.
        case engine::Json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case engine::Json::value_t::number_float:
            return engine::NumberFormat::General(value.get<double>(), 15, engine::Culture::Invariant());
        // Arrays and objects land here; dump() without an indent writes them on one line.
        default:
            return value.dump();
    }
}

}  // namespace ZantraGM
