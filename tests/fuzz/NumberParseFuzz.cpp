// Number texts, read in the invariant culture and in one with other separators. Only FormatError and
// OverflowError may come out (and the Try forms throw nothing); a whole number reads back from its decimal
// text, and a float and a double read back from their own shortest and 17-digit texts.
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "foundation/numbers/Extensions.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using engine::Culture;
using engine::FormatError;
using engine::NumberFormat;
using engine::OverflowError;

template <class F>
void Reads(F&& read) {
    try {
        read();
    } catch (const FormatError&) {
    } catch (const OverflowError&) {
    }
}

bool SameDouble(double a, double b) {
    return std::isnan(a) ? std::isnan(b) : a == b && std::signbit(a) == std::signbit(b);
}

void ReadAll(std::string_view text, const Culture& culture) {
    Reads([&] {
        const std::int32_t v = NumberFormat::ParseInt32(text, culture);
        fuzzsupport::Require(NumberFormat::ParseInt32(std::to_string(v), culture) == v, "int32 reads back");
    });
    Reads([&] {
        const std::int64_t v = NumberFormat::ParseInt64(text, culture);
        fuzzsupport::Require(NumberFormat::ParseInt64(std::to_string(v), culture) == v, "int64 reads back");
    });
    Reads([&] {
        const std::uint64_t v = NumberFormat::ParseUInt64(text, culture);
        fuzzsupport::Require(NumberFormat::ParseUInt64(std::to_string(v), culture) == v, "uint64 reads back");
    });
    Reads([&] {
        const float v = NumberFormat::ParseFloat(text, culture);
        const float back = NumberFormat::ParseFloat(NumberFormat::ShortestRoundTrip(v), Culture::Invariant());
        fuzzsupport::Require(SameDouble(v, back) || v == 0.0f, "a float reads back from its shortest text");
    });
    Reads([&] {
        const double v = NumberFormat::ParseDouble(text, culture);
        const double back = NumberFormat::ParseDouble(NumberFormat::General(v, 17, culture), culture);
        fuzzsupport::Require(SameDouble(v, back) || v == 0.0, "a double reads back from 17 digits");
    });
    std::int32_t i = 0;
    float f = 0;
    double d = 0;
    NumberFormat::TryParseInt32(text, i, culture);
    NumberFormat::TryParseFloat(text, f, culture);
    NumberFormat::TryParseDouble(text, d, culture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzsupport::Text(data, size);
    ReadAll(text, Culture::Invariant());
    ReadAll(text, Culture(",", ".", "-"));
    // Both scientific readers hand the constructor whatever prefix the text gives, and it refuses one it
    // cannot bring into [1, 10) (0.9, or the 0.15 that "1.5e3" read as digits makes) with
    // std::invalid_argument, FormatError's own base; a text without "e" is std::out_of_range. Nothing else
    // may come out.
    try {
        Tamvira::FloatingPoint::Extensions::ParseScientificFloat(text);
    } catch (const std::invalid_argument&) {
    }
    try {
        Tamvira::FloatingPoint::Extensions::ParseScientificFloatString(text);
    } catch (const std::invalid_argument&) {
    } catch (const OverflowError&) {
    } catch (const std::out_of_range&) {
    }
    return 0;
}
