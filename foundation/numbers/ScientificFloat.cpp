/*
 * Arithmetic, ordering, text and conversions for numbers held as a single-precision prefix times a
 * power of ten. The arithmetic operators turn an absent operand into an exception, then pass plain
 * prefixes and powers to one of two internal routines, which scale the result and let the
 * two-argument constructor check and normalise it. Ordering looks at the power before the prefix,
 * so it relies on normalised values, a form the setters do not enforce. Sums of powers wrap at 32
 * bits.
 */
#include "foundation/numbers/ScientificFloat.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/text/NumberFormat.h"
#include "foundation/numbers/Extensions.h"
#include "foundation/numbers/detail/ScientificMath.h"

namespace Tamvira::FloatingPoint {

using namespace detail::math;

namespace {

const char* const kPrefixError = "Prefix of a scientific expression should be higher than 1!";

const ScientificFloat& Need(const ScientificFloatPtr& p) {
    if (!p) throw std::invalid_argument("ScientificFloat operand is absent");
    return *p;
}

// Powers of ten in single precision, as the prefix arithmetic uses them.
float Pow10f(std::int64_t k) {
    return static_cast<float>(std::pow(10.0, static_cast<double>(k)));
}

// A value that overflows single precision becomes the largest prefix the type shows.
float ClampPrefix(float v) {
    // Infinities are caught here too, while not-a-number fails both tests and passes through for
    // the constructor to reject.
    if (v >= std::numeric_limits<float>::max()) return 9.99f;
    if (v <= -std::numeric_limits<float>::max()) return -9.99f;
    return v;
}

std::int64_t Distance(int a, int b) {
    // Widened before subtracting: the highest and lowest powers are 4294967295 apart, which does
    // not fit an int.
    return std::llabs(static_cast<std::int64_t>(a) - b);
}

// Both prefixes are brought to the smaller power, added, and scaled back by the sum's own power of
// ten. 1.5E+3 plus 2E+2 uses m = 2: 15 + 2 = 17, k = 1, giving prefix 1.7 and power 3.
ScientificFloatPtr AddInternal(float aPrefix, float bPrefix, int aPower, int bPower) {
    const int m = aPower < bPower ? aPower : bPower;
    const float A = ClampPrefix(aPrefix * Pow10f(static_cast<std::int64_t>(aPower) - m));
    const float B = ClampPrefix(bPrefix * Pow10f(static_cast<std::int64_t>(bPower) - m));
    const float S = A + B;
    // Exact cancellation has to leave here, as the logarithm of zero is minus infinity.
    if (S == 0.0f) return ScientificFloat::Zero();
    // Rounded down rather than cut toward zero, because a difference can fall below 1: 2.5 - 2.25
    // = 0.25 has logarithm -0.6, and k = -1 gives prefix 2.5.
    const double k = std::floor(std::log10(std::fabs(static_cast<double>(S))));
    const float P = ClampPrefix(NarrowToFloat(static_cast<double>(S) / std::pow(10.0, k)));
    return std::make_shared<ScientificFloat>(P, WrapAdd(m, engine::Mathf::SaturatingToInt(k)));
}

// Two normalised prefixes of 4 and 5 give q = 20 and k = 1, so 4E+2 times 5E+3 becomes prefix 2
// with power 2 + 3 + 1 = 6.
ScientificFloatPtr MultiplyInternal(float aPrefix, float bPrefix, int aPower, int bPower) {
    const float q = aPrefix * bPrefix;
    // Only prefixes set by hand outside the normal form can get here with a zero or endless product.
    if (q == 0.0f) return ScientificFloat::Zero();
    const int k =
        engine::Mathf::SaturatingToInt(static_cast<float>(std::log10(std::fabs(static_cast<double>(q)))));
    const float P = ClampPrefix(q / Pow10f(k));
    return std::make_shared<ScientificFloat>(P, WrapAdd(WrapAdd(aPower, bPower), k));
}

}  // namespace

ScientificFloat::ScientificFloat(float prefix, int power) {
    if (!std::isfinite(prefix)) throw std::invalid_argument(kPrefixError);
    if (prefix == 0.0f) return;  // zero has one form: prefix 0, power 0
    float a = std::fabs(prefix);
    // The logarithm is cut toward zero, so 0.5 gets k = 0, stays below 1 and is refused further
    // down. For 99.99999 it rounds to 2, the scaled value falls under 1, and k steps back to 1.
    if (a >= 10.0f || a < 1.0f) {
        const bool atLeastOne = a >= 1.0f;
        int k = engine::Mathf::SaturatingToInt(static_cast<float>(std::log10(static_cast<double>(a))));
        float scaled = a / Pow10f(k);
        // The single-precision logarithm of a value just below a power of ten rounds up to that power;
        // step back so that every prefix of 1 or more still normalises into [1, 10).
        if (atLeastOne && scaled < 1.0f)
            scaled = a / Pow10f(--k);
        else if (scaled >= 10.0f)
            scaled = a / Pow10f(++k);
        power = WrapAdd(power, k);
        a = scaled;
    }
    if (a < 1.0f) throw std::invalid_argument(kPrefixError);
    _prefix = prefix < 0.0f ? -a : a;
    _power = power;
}

ScientificFloatPtr ScientificFloat::Zero() {
    return std::make_shared<ScientificFloat>();
}

ScientificFloatPtr ScientificFloat::MaxValue() {
    auto v = std::make_shared<ScientificFloat>();
    v->_prefix = 9.99999f;
    v->_power = std::numeric_limits<int>::max();
    return v;
}

// A minute positive amount, not a large negative one. Its power is the lowest there is, so it
// compares below Zero, whose power is 0.
ScientificFloatPtr ScientificFloat::MinValue() {
    auto v = std::make_shared<ScientificFloat>();
    v->_prefix = 9.99999f;
    v->_power = std::numeric_limits<int>::min();
    return v;
}

void ScientificFloat::SetPrefix(float value) {
    if (value == _prefix) return;
    // Stored before raising, so that handlers read the new value. Changing both prefix and power
    // raises twice, the first time with only one of them updated.
    _prefix = value;
    propertyChanged_.Raise();
}

void ScientificFloat::SetPower(int value) {
    if (value == _power) return;
    _power = value;
    propertyChanged_.Raise();
}

// The power is widened before it is negated, since the magnitude of the lowest int does not fit an
// int.
std::string ScientificFloat::ToString() const {
    const engine::Culture& culture = engine::Culture::Current();
    // The power's sign comes from the culture as well, so that the text reads back in it.
    const std::string power =
        _power >= 0 ? "+" + std::to_string(_power)
                    : culture.NegativeSign() + std::to_string(-static_cast<std::int64_t>(_power));
    return engine::NumberFormat::General(_prefix, culture) + "E" + power;
}

// A zero prefix left with a huge power gives not-a-number here (zero times infinity), which the
// integer conversions have to cope with.
ScientificFloat::operator double() const {
    return static_cast<double>(_prefix) * std::pow(10.0, static_cast<double>(_power));
}

ScientificFloat::operator float() const {
    return NarrowToFloat(static_cast<double>(*this));
}

ScientificFloat::operator std::uint64_t() const {
    const double d = static_cast<double>(*this);
    if (!(d > 0.0)) return 0;  // negatives, zero and not-a-number
    // The bound is 2^64, which a double holds exactly, unlike the type's own maximum. A cast from
    // that value upward would be undefined.
    if (d >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(d);
}

ScientificFloat::operator std::int64_t() const {
    return engine::Mathf::SaturatingToInt64(static_cast<double>(*this));
}

ScientificFloat::operator std::int32_t() const {
    return engine::Mathf::SaturatingToInt(static_cast<double>(*this));
}

// The result refers to one of the two arguments, so it must not outlive them. Equal values give b
// here and a from Min.
const ScientificFloatPtr& ScientificFloat::Max(const ScientificFloatPtr& a, const ScientificFloatPtr& b) {
    return a > b ? a : b;
}
const ScientificFloatPtr& ScientificFloat::Min(const ScientificFloatPtr& a, const ScientificFloatPtr& b) {
    return a > b ? b : a;
}

ScientificFloatPtr operator+(const ScientificFloatPtr& a, const ScientificFloatPtr& b) {
    const ScientificFloat& x = Need(a);
    const ScientificFloat& y = Need(b);
    // Up to 30 powers apart, a normalised prefix scaled to the smaller power stays below 10^31 and
    // fits a float. Further apart, the operand with the higher power is returned as it is.
    if (Distance(x.Power(), y.Power()) <= 30)
        return AddInternal(x.Prefix(), y.Prefix(), x.Power(), y.Power());
    return a > b ? a : b;
}

ScientificFloatPtr operator-(const ScientificFloatPtr& a, const ScientificFloatPtr& b) {
    const ScientificFloat& x = Need(a);
    const ScientificFloat& y = Need(b);
    const bool far = Distance(x.Power(), y.Power()) > 30;
    if (far && a >= b) return a;
    // Here b has the higher power, so a is dropped: 1E+2 minus 3E+40 gives a new -3E+40.
    if (far) return std::make_shared<ScientificFloat>(-y.Prefix(), y.Power());
    return AddInternal(x.Prefix(), -y.Prefix(), x.Power(), y.Power());
}

ScientificFloatPtr operator*(const ScientificFloatPtr& a, const ScientificFloatPtr& b) {
    const ScientificFloat& x = Need(a);
    const ScientificFloat& y = Need(b);
    if (x.Prefix() == 0.0f || y.Prefix() == 0.0f) return ScientificFloat::Zero();
    return MultiplyInternal(x.Prefix(), y.Prefix(), x.Power(), y.Power());
}

ScientificFloatPtr operator/(const ScientificFloatPtr& a, const ScientificFloatPtr& b) {
    const ScientificFloat& x = Need(a);
    const ScientificFloat& y = Need(b);
    // Tested before the divisor, so zero over zero is zero and not an error.
    if (x.Prefix() == 0.0f) return ScientificFloat::Zero();
    if (y.Prefix() == 0.0f) throw engine::DivideByZeroError();
    // Division becomes multiplication by 10 / prefix, with the power lowered by one more to match.
    // 6E+5 over 2E+2 passes 5 and -3: q = 30, k = 1, prefix 3, power 5 - 3 + 1 = 3.
    const int negPower = WrapNeg(y.Power());
    int last = WrapAdd(negPower, -1);
    // From the top power, a divisor with a negative power would wrap the sum round to a negative
    // power. Leaving the divisor's power out keeps the quotient near the top.
    if (x.Power() == std::numeric_limits<int>::max() && negPower >= 1) last = -1;
    return MultiplyInternal(x.Prefix(), 10.0f / y.Prefix(), x.Power(), last);
}

bool operator<(const ScientificFloatPtr& a, const ScientificFloatPtr& b) {
    const ScientificFloat& x = Need(a);
    const ScientificFloat& y = Need(b);
    return x.Power() < y.Power() || (x.Power() == y.Power() && x.Prefix() < y.Prefix());
}

bool operator>(const ScientificFloatPtr& a, const ScientificFloatPtr& b) {
    const ScientificFloat& x = Need(a);
    const ScientificFloat& y = Need(b);
    return x.Power() > y.Power() || (x.Power() == y.Power() && x.Prefix() > y.Prefix());
}

bool operator>=(const ScientificFloatPtr& a, const ScientificFloatPtr& b) {
    // Need comes first because == accepts absent operands and would call two of them equal.
    Need(a);
    Need(b);
    return a == b || a > b;
}

bool operator<=(const ScientificFloatPtr& a, const ScientificFloatPtr& b) {
    Need(a);
    Need(b);
    return a == b || a < b;
}

bool operator==(const ScientificFloatPtr& a, const ScientificFloatPtr& b) {
    if (!a && !b) return true;
    if (!a || !b) return false;
    if (a->Prefix() == 0.0f && b->Prefix() == 0.0f) return true;
    return a->Power() == b->Power() && a->Prefix() == b->Prefix();
}

bool operator!=(const ScientificFloatPtr& a, const ScientificFloatPtr& b) {
    if (!a && !b) return false;
    if (!a || !b) return true;
    if (a.get() == b.get()) return false;
    if (a->Prefix() == 0.0f && b->Prefix() == 0.0f) return false;
    return a->Power() != b->Power() || a->Prefix() != b->Prefix();
}

namespace detail {
// These forwards let the header's mixed operators reach Scientify without including Extensions.h,
// which itself includes ScientificFloat.h.
ScientificFloatPtr Convert(float v) {
    return Extensions::Scientify(v);
}
ScientificFloatPtr Convert(double v) {
    return Extensions::Scientify(v);
}
ScientificFloatPtr Convert(std::int32_t v) {
    return Extensions::Scientify(v);
}
ScientificFloatPtr Convert(std::uint64_t v) {
    return Extensions::Scientify(v);
}
ScientificFloatPtr Convert(const engine::Decimal& v) {
    return Extensions::Scientify(v);
}
}  // namespace detail

}  // namespace Tamvira::FloatingPoint
