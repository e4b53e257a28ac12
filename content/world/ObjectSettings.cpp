/*
 * Looks up typed values in one JSON object and records which keys were asked for. The getters
 * reach values through Take, which adds the key to the read set whether or not it is present, and
 * they check the type before converting. CheckAllRead compares the object's keys with that set, so
 * it belongs after the last getter. The JSON is held by reference and must outlive the reader.
 */
#include "content/world/ObjectSettings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace content {

// The ignored keys seed the read set, so CheckAllRead accepts them though no getter asks for them.
ObjectSettings::ObjectSettings(const nlohmann::json& settings, std::set<std::string, std::less<>> ignored)
    : settings_(settings), read_(std::move(ignored)) {
    if (!settings_.is_object()) throw std::invalid_argument("must be a JSON object");
}

const nlohmann::json* ObjectSettings::Take(std::string_view key) {
    read_.emplace(key);
    const auto found = settings_.find(key);
    return found == settings_.end() ? nullptr : &*found;
}

std::string ObjectSettings::Describe(std::string_view key) {
    return "setting \"" + std::string(key) + "\"";
}

float ObjectSettings::Float(std::string_view key, float fallback) {
    const nlohmann::json* value = Take(key);
    if (!value) return fallback;
    // The range is tested as a double: 1e39 is a valid JSON number but too large for a float, so
    // it is refused.
    if (!value->is_number() || std::abs(value->get<double>()) > std::numeric_limits<float>::max())
        throw std::invalid_argument(Describe(key) + " must be a number");
    return value->get<float>();
}

bool ObjectSettings::IsInt(const nlohmann::json& value) {
    // Unsigned and signed integers both land here; a fraction or a value beyond int is refused rather
    // than cut.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    // Unsigned values were handled above; read as signed here, the largest 64-bit one would wrap
    // to -1 and pass.
    return value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
           value.get<std::int64_t>() <= std::numeric_limits<int>::max();
}

int ObjectSettings::Int(std::string_view key, int fallback) {
    const nlohmann::json* value = Take(key);
    if (!value) return fallback;
    if (!IsInt(*value)) throw std::invalid_argument(Describe(key) + " must be an integer");
    return value->get<int>();
}

int ObjectSettings::Int(std::string_view key) {
    // Tested first because the call below would turn an absent key into 0; a key present with null
    // still fails there as no integer.
    if (!settings_.contains(key)) throw std::invalid_argument(Describe(key) + " is missing");
    return Int(key, 0);
}

std::vector<int> ObjectSettings::Ints(std::string_view key) {
    std::vector<int> values;
    for (const nlohmann::json& entry : List(key)) {
        if (!IsInt(entry)) throw std::invalid_argument(Describe(key) + " must list integers");
        values.push_back(entry.get<int>());
    }
    return values;
}

const nlohmann::json& ObjectSettings::List(std::string_view key) {
    // Static, so the reference returned for an absent key stays valid after the call.
    static const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json* value = Take(key);
    if (!value) return empty;
    if (!value->is_array()) throw std::invalid_argument(Describe(key) + " must be a list");
    return *value;
}

bool ObjectSettings::Bool(std::string_view key, bool fallback) {
    const nlohmann::json* value = Take(key);
    if (!value) return fallback;
    if (!value->is_boolean()) throw std::invalid_argument(Describe(key) + " must be true or false");
    return value->get<bool>();
}

engine::Vector3 ObjectSettings::Vector(std::string_view key, engine::Vector3 fallback) {
    const nlohmann::json* value = Take(key);
    return value ? ToVector(key, *value) : fallback;
}

std::vector<engine::Vector3> ObjectSettings::Vectors(std::string_view key,
                                                     std::vector<engine::Vector3> fallback) {
    // Only an absent key gives the fallback; an empty list in the data gives no points. List looks
    // the key up again, which leaves the read set unchanged.
    if (!Take(key)) return fallback;
    std::vector<engine::Vector3> points;
    for (const nlohmann::json& entry : List(key)) points.push_back(ToVector(key, entry));
    return points;
}

engine::Vector3 ObjectSettings::ToVector(std::string_view key, const nlohmann::json& value) {
    const auto finite = [](const nlohmann::json& v) {
        return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
    };
    // The size test comes before the indexing, which on a const array does no bounds check.
    if (!value.is_array() || value.size() != 3 || !finite(value[0]) || !finite(value[1]) || !finite(value[2]))
        throw std::invalid_argument(Describe(key) + " must be three numbers [x, y, z]");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

void ObjectSettings::CheckAllRead() const {
    for (const auto& [key, value] : settings_.items())
        if (!read_.contains(key)) throw std::invalid_argument("unknown " + Describe(key));
}

}  // namespace content
