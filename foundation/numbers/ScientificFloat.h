#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Event.h"
#include "engine/json/JsonUtility.h"
#include "engine/math/Decimal.h"
#include "foundation/collections/IObservableModel.h"

namespace Tamvira::FloatingPoint {

// The big number of coins and prices: a single-precision prefix times ten to a 32-bit power. Values are
// shared objects (ScientificFloatPtr): a change in place through the setters, Round or FloorToInt is
// seen by every holder and raises PropertyChanged; the operators return new objects or, where the
// smaller operand is below the larger one's precision, that larger operand itself.
class ScientificFloat : public ZantraUtils::IObservableModel {
  public:
    // Prefix 0, power 0.
    ScientificFloat() = default;
    // Normalises to a prefix of absolute value in [1, 10): 1234.5 with power 2 becomes 1.2345 with
    // power 5. A prefix below 1 in magnitude is accepted only when its logarithm is a whole number (0.1);
    // otherwise, and for a prefix that is not finite, std::invalid_argument with
    // "Prefix of a scientific expression should be higher than 1!". A prefix of 0 gives zero (prefix 0,
    // power 0), whatever the power.
    ScientificFloat(float prefix, int power);
    ScientificFloat(const ScientificFloat& other) : _prefix(other._prefix), _power(other._power) {}
    ScientificFloat& operator=(const ScientificFloat&) = delete;

    // Each call gives a new object.
    static std::shared_ptr<ScientificFloat> Zero();
    static std::shared_ptr<ScientificFloat> MaxValue();
    static std::shared_ptr<ScientificFloat> MinValue();

    float Prefix() const { return _prefix; }
    // Stores and raises PropertyChanged, unless the value is the stored one. Not normalised.
    void SetPrefix(float value);
    int Power() const { return _power; }
    void SetPower(int value);

    engine::Event<>& PropertyChanged() override { return propertyChanged_; }
    void RaisePropertyChanged() { propertyChanged_.Raise(); }

    // The prefix in the general format of the current culture (seven significant digits), then "E+" or
    // "E" and the power: 1.5E+3, 2.5E-4, 0E+0, -1.5E+3.
    std::string ToString() const;

    // prefix × 10^power in double precision.
    explicit operator double() const;
    // The double narrowed; beyond the float range it is an infinity.
    explicit operator float() const;
    // The double cut toward zero; beyond the type's range the nearest limit, and 0 for not-a-number.
    // Negative amounts give 0 for the unsigned type.
    explicit operator std::uint64_t() const;
    explicit operator std::int64_t() const;
    explicit operator std::int32_t() const;

    static const std::shared_ptr<ScientificFloat>& Max(const std::shared_ptr<ScientificFloat>& a,
                                                       const std::shared_ptr<ScientificFloat>& b);
    static const std::shared_ptr<ScientificFloat>& Min(const std::shared_ptr<ScientificFloat>& a,
                                                       const std::shared_ptr<ScientificFloat>& b);

    // The stored form {"_prefix":P,"_power":N}.
    static auto JsonFields() {
        return std::make_tuple(engine::Field("_prefix", &ScientificFloat::_prefix),
                               engine::Field("_power", &ScientificFloat::_power));
    }

  private:
    engine::Event<> propertyChanged_;
    float _prefix = 0.0f;
    int _power = 0;
};

using ScientificFloatPtr = std::shared_ptr<ScientificFloat>;

// The plain numbers that convert into the type on their own.
template <class T>
concept ScientifyConvertible = std::same_as<T, float> || std::same_as<T, double> ||
    std::same_as<T, std::int32_t> || std::same_as<T, std::uint64_t> || std::same_as<T, engine::Decimal>;

// Every operator needs both operands present (std::invalid_argument otherwise), except == and !=.
ScientificFloatPtr operator+(const ScientificFloatPtr& a, const ScientificFloatPtr& b);
ScientificFloatPtr operator-(const ScientificFloatPtr& a, const ScientificFloatPtr& b);
ScientificFloatPtr operator*(const ScientificFloatPtr& a, const ScientificFloatPtr& b);
// engine::DivideByZeroError for a zero divisor (unless the dividend is zero).
ScientificFloatPtr operator/(const ScientificFloatPtr& a, const ScientificFloatPtr& b);

// The type's order: the power decides first, then the prefix.
bool operator<(const ScientificFloatPtr& a, const ScientificFloatPtr& b);
bool operator>(const ScientificFloatPtr& a, const ScientificFloatPtr& b);
bool operator<=(const ScientificFloatPtr& a, const ScientificFloatPtr& b);
bool operator>=(const ScientificFloatPtr& a, const ScientificFloatPtr& b);
// By value: two absent operands are equal, and so are any two with prefix 0.
bool operator==(const ScientificFloatPtr& a, const ScientificFloatPtr& b);
bool operator!=(const ScientificFloatPtr& a, const ScientificFloatPtr& b);

namespace detail {
ScientificFloatPtr Convert(float v);
ScientificFloatPtr Convert(double v);
ScientificFloatPtr Convert(std::int32_t v);
ScientificFloatPtr Convert(std::uint64_t v);
ScientificFloatPtr Convert(const engine::Decimal& v);
}  // namespace detail

// Mixed forms, as if the plain number had been converted first.
template <ScientifyConvertible T>
ScientificFloatPtr operator+(const ScientificFloatPtr& a, const T& b) {
    return a + detail::Convert(b);
}
template <ScientifyConvertible T>
ScientificFloatPtr operator+(const T& a, const ScientificFloatPtr& b) {
    return detail::Convert(a) + b;
}
template <ScientifyConvertible T>
ScientificFloatPtr operator-(const ScientificFloatPtr& a, const T& b) {
    return a - detail::Convert(b);
}
template <ScientifyConvertible T>
ScientificFloatPtr operator-(const T& a, const ScientificFloatPtr& b) {
    return detail::Convert(a) - b;
}
template <ScientifyConvertible T>
ScientificFloatPtr operator*(const ScientificFloatPtr& a, const T& b) {
    return a * detail::Convert(b);
}
template <ScientifyConvertible T>
ScientificFloatPtr operator*(const T& a, const ScientificFloatPtr& b) {
    return detail::Convert(a) * b;
}
template <ScientifyConvertible T>
ScientificFloatPtr operator/(const ScientificFloatPtr& a, const T& b) {
    return a / detail::Convert(b);
}
template <ScientifyConvertible T>
ScientificFloatPtr operator/(const T& a, const ScientificFloatPtr& b) {
    return detail::Convert(a) / b;
}
template <ScientifyConvertible T>
bool operator<(const ScientificFloatPtr& a, const T& b) {
    return a < detail::Convert(b);
}
template <ScientifyConvertible T>
bool operator>(const ScientificFloatPtr& a, const T& b) {
    return a > detail::Convert(b);
}
template <ScientifyConvertible T>
bool operator<=(const ScientificFloatPtr& a, const T& b) {
    return a <= detail::Convert(b);
}
template <ScientifyConvertible T>
bool operator>=(const ScientificFloatPtr& a, const T& b) {
    return a >= detail::Convert(b);
}
template <ScientifyConvertible T>
bool operator==(const ScientificFloatPtr& a, const T& b) {
    return a == detail::Convert(b);
}
template <ScientifyConvertible T>
bool operator!=(const ScientificFloatPtr& a, const T& b) {
    return a != detail::Convert(b);
}

}  // namespace Tamvira::FloatingPoint
