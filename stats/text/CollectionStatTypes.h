#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "foundation/collections/ObservableDict.h"
#include "foundation/collections/ObservableList.h"
#include "stats/StatType.h"
#include "stats/text/ModelStatTypes.h"

namespace ZantraGM::YolStats {

namespace detail {
// The name of an element type: a shared model is named by its class.
template <class T>
std::string ElementTypeName() {
    if constexpr (ZantraUtils::detail::IsSharedPtr<T>::value)
        return StatTypeInfo<typename T::element_type>::Name();
    else
        return StatTypeInfo<T>::Name();
}
}  // namespace detail

// Live lists and dictionaries are shared objects: they travel through Get as shared pointers. Their
// names carry "ObservableList" and "ObservableDict", which is what the list and dictionary stats test.
template <class T>
struct StatTypeInfo<ZantraUtils::ObservableList<T>> {
    using Value = std::shared_ptr<ZantraUtils::ObservableList<T>>;
    static constexpr bool IsObservableModel = false;
    static std::string Name() { return "ObservableList<" + detail::ElementTypeName<T>() + ">"; }
};

template <class TKey, class TValue>
struct StatTypeInfo<ZantraUtils::ObservableDict<TKey, TValue>> {
    using Value = std::shared_ptr<ZantraUtils::ObservableDict<TKey, TValue>>;
    static constexpr bool IsObservableModel = false;
    static std::string Name() {
        return "ObservableDict<" + detail::ElementTypeName<TKey>() + "," + detail::ElementTypeName<TValue>() +
               ">";
    }
};

}  // namespace ZantraGM::YolStats
