#pragma once

#include <cstdint>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/core/DateTime.h"

namespace ZantraGM::YolStats {

// What a stat knows of a value type it may be asked for. Specialised for every type a stat holds or can
// be asked with:
//   static std::string Name();                  the type's short name, as messages print it
//   static constexpr bool IsObservableModel;    whether the type is, or implements, the observable model
//   using Value = ...;                          how a value of the type travels through Get and Set
// Value types travel as themselves; live lists, dictionaries and models travel as shared pointers, since
// their holders share one object.
template <class T>
struct StatTypeInfo;

// The value type that Get<T> returns and Set<T> takes.
template <class T>
using StatValue = typename StatTypeInfo<T>::Value;

// A run-time descriptor of a value type. Two descriptors are equal exactly when they name the same C++
// type: no widening, no signed/unsigned equivalence, no base/derived relation.
class StatType {
  public:
    template <class T>
    static const StatType& Of() {
        static const StatType type(typeid(T), StatTypeInfo<T>::Name(), StatTypeInfo<T>::IsObservableModel);
        return type;
    }

    const std::string& Name() const { return name_; }
    bool ImplementsObservableModel() const { return observableModel_; }
    std::type_index Id() const { return id_; }

    bool operator==(const StatType& other) const { return id_ == other.id_; }

  private:
    StatType(std::type_index id, std::string name, bool observableModel)
        : id_(id), name_(std::move(name)), observableModel_(observableModel) {}

    std::type_index id_;
    std::string name_;
    bool observableModel_;
};

namespace detail {
template <class T>
struct PlainStatType {
    using Value = T;
    static constexpr bool IsObservableModel = false;
};
}  // namespace detail

// clang-format off
template <> struct StatTypeInfo<bool>          : detail::PlainStatType<bool>          { static std::string Name() { return "Boolean"; } };
template <> struct StatTypeInfo<std::uint8_t>  : detail::PlainStatType<std::uint8_t>  { static std::string Name() { return "Byte"; } };
template <> struct StatTypeInfo<std::int16_t>  : detail::PlainStatType<std::int16_t>  { static std::string Name() { return "Int16"; } };
template <> struct StatTypeInfo<std::uint16_t> : detail::PlainStatType<std::uint16_t> { static std::string Name() { return "UInt16"; } };
template <> struct StatTypeInfo<std::int32_t>  : detail::PlainStatType<std::int32_t>  { static std::string Name() { return "Int32"; } };
template <> struct StatTypeInfo<std::uint32_t> : detail::PlainStatType<std::uint32_t> { static std::string Name() { return "UInt32"; } };
template <> struct StatTypeInfo<std::int64_t>  : detail::PlainStatType<std::int64_t>  { static std::string Name() { return "Int64"; } };
template <> struct StatTypeInfo<std::uint64_t> : detail::PlainStatType<std::uint64_t> { static std::string Name() { return "UInt64"; } };
template <> struct StatTypeInfo<float>         : detail::PlainStatType<float>         { static std::string Name() { return "Single"; } };
template <> struct StatTypeInfo<double>        : detail::PlainStatType<double>        { static std::string Name() { return "Double"; } };
template <> struct StatTypeInfo<std::string>   : detail::PlainStatType<std::string>   { static std::string Name() { return "String"; } };
template <> struct StatTypeInfo<engine::DateTime> : detail::PlainStatType<engine::DateTime> { static std::string Name() { return "DateTime"; } };
// clang-format on

}  // namespace ZantraGM::YolStats
