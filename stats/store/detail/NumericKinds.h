/*
 * Maps a number type to its stat kind at compile time, which tells PlayerStats::GetMin and GetMax
 * the class to cast to. The primary template has no Kind, so HasNumericKind is false for an
 * unlisted type and Bound throws CustomStatException instead of failing to compile.
 */
#pragma once

#include <cstdint>

#include "stats/kinds/ByteStat.h"
#include "stats/kinds/DoubleStat.h"
#include "stats/kinds/FloatStat.h"
#include "stats/kinds/IntStat.h"
#include "stats/kinds/LongStat.h"
#include "stats/kinds/ShortStat.h"
#include "stats/kinds/UIntStat.h"
#include "stats/kinds/UShortStat.h"

namespace ZantraGM::YolStats::detail {

// The stat kind whose bounds a bound read of type T returns.
template <class T>
struct NumericKind {};
// clang-format off
template <> struct NumericKind<std::int32_t>  { using Kind = IntStat; };
template <> struct NumericKind<float>         { using Kind = FloatStat; };
template <> struct NumericKind<std::int64_t>  { using Kind = LongStat; };
// Types match exactly: std::uint8_t finds ByteStat, but plain char finds no kind.
template <> struct NumericKind<std::uint8_t>  { using Kind = ByteStat; };
template <> struct NumericKind<double>        { using Kind = DoubleStat; };
template <> struct NumericKind<std::int16_t>  { using Kind = ShortStat; };
template <> struct NumericKind<std::uint16_t> { using Kind = UShortStat; };
template <> struct NumericKind<std::uint32_t> { using Kind = UIntStat; };
// clang-format on

template <class T>
concept HasNumericKind = requires {
    typename NumericKind<T>::Kind;
};

}  // namespace ZantraGM::YolStats::detail
