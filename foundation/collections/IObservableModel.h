#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Event.h"

namespace ZantraUtils {

// An object that raises PropertyChanged after a change of one of its stored properties. Containers
// forward it as their own Changed, and the statistics that hold a model rewrite their text on it.
class IObservableModel {
  public:
    virtual ~IObservableModel() = default;
    // Subscribe and unsubscribe through the event (+=, -=).
    virtual engine::Event<>& PropertyChanged() = 0;
};

namespace detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

// The model behind an element, when the element is a shared object that implements the contract.
template <class T>
IObservableModel* AsModel(const T& item) {
    if constexpr (IsSharedPtr<T>::value) {
        using U = typename T::element_type;
        if constexpr (std::is_base_of_v<IObservableModel, U>) {
            return item.get();
        } else if constexpr (std::is_polymorphic_v<U>) {
            return dynamic_cast<IObservableModel*>(const_cast<std::remove_cv_t<U>*>(item.get()));
        } else {
            return nullptr;
        }
    } else {
        return nullptr;
    }
}

// Element equality as the containers use it: shared objects by identity, everything else by value.
template <class T>
bool ElementEquals(const T& a, const T& b) {
    if constexpr (IsSharedPtr<T>::value) {
        return a.get() == b.get();
    } else {
        return a == b;
    }
}

}  // namespace detail

}  // namespace ZantraUtils
