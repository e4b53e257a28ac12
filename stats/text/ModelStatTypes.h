#pragma once

#include <memory>
#include <string>

#include "foundation/collections/IObservableModel.h"
#include "foundation/numbers/ScientificFloat.h"
#include "stats/StatType.h"

namespace ZantraGM::YolStats {

namespace detail {
// Models are shared objects: they travel through Get and Set as shared pointers.
template <class T>
struct ModelStatType {
    using Value = std::shared_ptr<T>;
    static constexpr bool IsObservableModel = true;
};
}  // namespace detail

// The stat type of every object stat.
template <>
struct StatTypeInfo<ZantraUtils::IObservableModel> : detail::ModelStatType<ZantraUtils::IObservableModel> {
    static std::string Name() { return "IObservableModel"; }
};

// The coin amount's model.
template <>
struct StatTypeInfo<Tamvira::FloatingPoint::ScientificFloat>
    : detail::ModelStatType<Tamvira::FloatingPoint::ScientificFloat> {
    static std::string Name() { return "ScientificFloat"; }
};

}  // namespace ZantraGM::YolStats
