#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "stats/BaseStat.h"
#include "stats/StatErrors.h"
#include "stats/kinds/BoolStat.h"
#include "stats/kinds/DateStat.h"
#include "stats/store/StoreErrors.h"
#include "stats/text/StringStat.h"

// What the store's loads share: the preference form a stat's value type picks, and how a loaded value
// becomes the stat under its key. The preference read and the import of the server's copy both rebuild
// stats through these, so both clamp and keep ranges and sync flags alike.
namespace ZantraGM::YolStats::detail {

// One form per row of the stored formats. Text covers the list, dictionary and object stats, whose
// entry is their JSON text; None is a value type the store cannot keep.
enum class StoredForm { Int, Float, String, Text, Bool, Long, Date, Byte, Double, Short, UShort, UInt, None };

StoredForm FormOf(const StatType& type);

// The list, dictionary or object stat behind `stat`; InvalidCastException when it is not text-backed.
std::shared_ptr<StringStat> AsTextBacked(const std::shared_ptr<BaseStat>& stat);

// "Wrong Type {name} in default player data dictionary ": a stat the loads cannot rebuild.
[[noreturn]] void ThrowWrongType(const StatType& type);

// A whole number narrowed to V; OverflowException when it does not fit.
template <std::integral V, std::integral W>
V CheckedNarrow(W value) {
    if (!std::in_range<V>(value)) throw OverflowException(StatTypeInfo<V>::Name());
    return static_cast<V>(value);
}

// A new stat of `old`'s ranged kind holding `value`, with old's range and sync flag; the constructor
// brings the value into the range. InvalidCastException when `old` is not of that kind.
template <class Kind>
std::shared_ptr<BaseStat> Rebuilt(const BaseStat& old, typename Kind::ValueType value) {
    const auto* kind = dynamic_cast<const Kind*>(&old);
    if (!kind) throw InvalidCastException();
    return std::make_shared<Kind>(kind->Min(), kind->Max(), value, old.SyncRemote());
}

inline std::shared_ptr<BaseStat> RebuiltBool(const BaseStat& old, bool value) {
    return std::make_shared<BoolStat>(value, old.SyncRemote());
}
inline std::shared_ptr<BaseStat> RebuiltDate(const BaseStat& old, std::int64_t ticks) {
    return std::make_shared<DateStat>(ticks, old.SyncRemote());
}
inline std::shared_ptr<BaseStat> RebuiltString(const BaseStat& old, std::string text) {
    return std::make_shared<StringStat>(std::move(text), old.SyncRemote());
}

}  // namespace ZantraGM::YolStats::detail
