/*
 * Holds the number conversions and the parse step behind the JsonForm templates. The readers
 * accept a number however the JSON library stored it (signed, unsigned or floating) and check its
 * range before narrowing. Failures, the library's own parse errors included, come out as
 * JsonFormError, so callers handle one exception type.
 */
#include "engine/json/JsonUtility.h"

#include <charconv>

namespace engine::detail {

Json FloatValue(float value) {
    // JSON has no infinity or NaN, so these become null, which ReadFloat refuses when the text is
    // read back.
    if (!std::isfinite(value)) return nullptr;
    // The double nearest to the float's shortest text prints as that text again, so the stored number
    // is as short as the float allows and reads back to the same float.
    char buf[64];
    // For 0.1f the text is "0.1" and the double 0.1; widening the float directly would print
    // 0.10000000149011612.
    auto res = std::to_chars(buf, buf + sizeof(buf), value);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

double ReadDouble(const Json& j, const char* what) {
    if (!j.is_number()) throw JsonFormError(std::string(what) + " was expected");
    double d = j.get<double>();
    if (!std::isfinite(d)) throw JsonFormError("the number is not finite");
    return d;
}

float ReadFloat(const Json& j, const char* what) {
    double d = ReadDouble(j, what);
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        // Beyond the largest float, but only when it would not round down to it.
        float f = 0;
        // The largest float is written as 3.4028235e+38, which as a double lies slightly above
        // that float. Parsing the text as a float rounds it back down, while 1e39 still fails.
        std::string text = j.dump();
        auto res = std::from_chars(text.data(), text.data() + text.size(), f);
        if (res.ec != std::errc()) throw JsonFormError("the number is outside the single-precision range");
        return f;
    }
    return static_cast<float>(d);
}

std::int64_t ReadInteger(const Json& j, std::int64_t min, std::int64_t max, const char* what) {
    std::int64_t v = 0;
    // is_number_integer is also true for unsigned values, so those are excluded here and get their
    // own branch.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        v = j.get<std::int64_t>();
    } else if (j.is_number_unsigned()) {
        std::uint64_t u = j.get<std::uint64_t>();
        // Compared while still unsigned, because a value above the signed maximum would turn
        // negative in the cast and could pass the check below.
        if (u > static_cast<std::uint64_t>(max)) throw JsonFormError("the integer is out of range");
        v = static_cast<std::int64_t>(u);
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        // Accepts 5.0 but not 5.5. The upper bound is exclusive because 2^63 itself does not fit,
        // and the negated test also refuses NaN.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || d != std::trunc(d))
            throw JsonFormError(std::string(what) + " was expected");
        v = static_cast<std::int64_t>(d);
    } else {
        throw JsonFormError(std::string(what) + " was expected");
    }
    if (v < min || v > max) throw JsonFormError("the integer is out of range");
    return v;
}

std::uint64_t ReadUnsigned(const Json& j, std::uint64_t max, const char* what) {
    std::uint64_t v = 0;
    if (j.is_number_unsigned()) {
        v = j.get<std::uint64_t>();
    } else if (j.is_number_integer()) {
        std::int64_t s = j.get<std::int64_t>();
        if (s < 0) throw JsonFormError("the integer is out of range");
        v = static_cast<std::uint64_t>(s);
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        // The same test for the unsigned range: 2^64 is the first value that no longer fits the
        // cast.
        if (!(d >= 0.0 && d < 18446744073709551616.0) || d != std::trunc(d))
            throw JsonFormError(std::string(what) + " was expected");
        v = static_cast<std::uint64_t>(d);
    } else {
        throw JsonFormError(std::string(what) + " was expected");
    }
    if (v > max) throw JsonFormError("the integer is out of range");
    return v;
}

Json Parse(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw JsonFormError(std::string("not a JSON text: ") + e.what());
    }
}

}  // namespace engine::detail
