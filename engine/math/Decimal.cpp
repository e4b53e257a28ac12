/*
 * Does decimal arithmetic on an integer mantissa below 2^96, a scale of 0 to 28 and a sign, so
 * 1.50 is 150 at scale 2. Sums, differences and products are formed exactly in 256 bits by Wide
 * and brought back into range by DecimalOps::Fit; division builds its quotient digit by digit and
 * rounds on the remainder. Make stores what it is given unchecked, so its callers must have
 * established both limits. Results too large for the mantissa throw OverflowError instead of
 * wrapping.
 */
#include "engine/math/Decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/text/NumberFormat.h"

namespace engine {

__extension__ typedef unsigned __int128 U128;

namespace {

constexpr int kMaxScale = 28;
const U128 kLimit = static_cast<U128>(1) << 96;  // mantissas stay below this

[[noreturn]] void Overflow() {
    throw OverflowError("Value was either too large or too small for a Decimal.");
}

U128 Pow10(int n) {
    U128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// A 256-bit magnitude for the exact intermediate results of +, - and ×.
struct Wide {
    // Least significant word first.
    std::array<std::uint64_t, 4> w{};

    static Wide From(U128 v) {
        Wide r;
        r.w[0] = static_cast<std::uint64_t>(v);
        r.w[1] = static_cast<std::uint64_t>(v >> 64);
        return r;
    }
    // Schoolbook multiplication on 64-bit halves: each partial product is added at the word where
    // its weight starts, the two cross products both at word 1.
    static Wide Mul(U128 a, U128 b) {
        const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
        const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
        Wide r;
        r.AddAt(0, static_cast<U128>(a0) * b0);
        r.AddAt(1, static_cast<U128>(a0) * b1);
        r.AddAt(1, static_cast<U128>(a1) * b0);
        r.AddAt(2, static_cast<U128>(a1) * b1);
        return r;
    }
    // Adds v shifted up by the given number of words. A carry out of the top word would be lost,
    // but the values here stay below 2^192.
    void AddAt(int word, U128 v) {
        U128 carry = v;
        for (int i = word; i < 4 && carry != 0; ++i) {
            U128 s = static_cast<U128>(w[static_cast<std::size_t>(i)]) + static_cast<std::uint64_t>(carry);
            w[static_cast<std::size_t>(i)] = static_cast<std::uint64_t>(s);
            // The upper half of v belongs to the next word, together with the overflow of this
            // one.
            carry = (carry >> 64) + (s >> 64);
        }
    }
    static Wide Add(const Wide& a, const Wide& b) {
        Wide r;
        U128 carry = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            U128 s = static_cast<U128>(a.w[i]) + b.w[i] + carry;
            r.w[i] = static_cast<std::uint64_t>(s);
            carry = s >> 64;
        }
        return r;
    }
    // a - b for a >= b.
    static Wide Sub(const Wide& a, const Wide& b) {
        Wide r;
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            std::uint64_t x = a.w[i], y = b.w[i];
            std::uint64_t d = x - y - borrow;
            // With equal words, a borrow from below still makes this word go under zero, so it has
            // to be passed on.
            borrow = (x < y || (x == y && borrow)) ? 1 : 0;
            r.w[i] = d;
        }
        return r;
    }
    static int Cmp(const Wide& a, const Wide& b) {
        for (std::size_t i = 4; i-- > 0;) {
            if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
        }
        return 0;
    }
    bool Fits96() const { return w[3] == 0 && w[2] == 0 && (w[1] >> 32) == 0; }
    bool Odd() const { return (w[0] & 1) != 0; }
    // Drops the two upper words, so it gives the whole value only once Fits96 holds.
    U128 Low() const { return static_cast<U128>(w[1]) << 64 | w[0]; }
    // Long division from the top word down, leaving the quotient in place and returning the
    // remainder. The running remainder is below 10, so each partial quotient fits its word.
    unsigned DivMod10() {
        U128 rem = 0;
        for (std::size_t i = 4; i-- > 0;) {
            U128 cur = rem << 64 | w[i];
            w[i] = static_cast<std::uint64_t>(cur / 10);
            rem = cur % 10;
        }
        return static_cast<unsigned>(rem);
    }
};

std::string ToDigits(U128 v) {
    if (v == 0) return "0";
    std::string s;
    while (v != 0) {
        s.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    return std::string(s.rbegin(), s.rend());
}

}  // namespace

// Rounds a wide magnitude until it fits the mantissa and the scale limit, halves to even.
struct DecimalOps {
    static Decimal Fit(Wide v, int scale, bool negative) {
        unsigned last = 0;
        bool sticky = false, dropped = false;
        while (scale > kMaxScale || !v.Fits96()) {
            // No fractional digit is left to give up, so the whole part itself is too large.
            if (scale == 0) Overflow();
            // Remembers whether a digit dropped before the latest one was non-zero, which tells an
            // exact half from slightly more. Dropping two digits, 1250 becomes 12 (a tie, and 12
            // is even), 1251 becomes 13 and 1350 becomes 14.
            if (dropped) sticky = sticky || last != 0;
            last = v.DivMod10();
            dropped = true;
            --scale;
        }
        if (dropped && (last > 5 || (last == 5 && (sticky || v.Odd())))) {
            v.AddAt(0, 1);
            // Rounding up 2^96 - 1 gives 2^96, which needs one more digit dropped, or overflows at
            // scale 0.
            if (!v.Fits96()) return Fit(v, scale, negative);
        }
        return Decimal::Make(v.Low(), scale, negative);
    }
    // Rescales a mantissa so two values can be compared or added. The scale must not be below the
    // value's own, since Pow10 gives 1 for a negative power. The result stays below 2^190.
    static Wide Aligned(const Decimal& d, int scale) {
        return Wide::Mul(d.mantissa_, Pow10(scale - d.scale_));
    }
};

Decimal Decimal::Make(U128 mantissa, int scale, bool negative) {
    Decimal d;
    d.mantissa_ = mantissa;
    d.scale_ = static_cast<std::uint8_t>(scale);
    d.negative_ = negative;
    return d;
}

Decimal::Decimal(std::int32_t value) : Decimal(static_cast<std::int64_t>(value)) {}

Decimal::Decimal(std::int64_t value) {
    negative_ = value < 0;
    // The smallest int64 has no positive counterpart, so 1 is added before negating and put back
    // in 128 bits.
    mantissa_ = negative_ ? static_cast<U128>(-(value + 1)) + 1 : static_cast<U128>(value);
}

Decimal::Decimal(std::uint64_t value) : mantissa_(value) {}

Decimal::Decimal(std::int64_t unscaled, int scale) : Decimal(unscaled) {
    if (scale < 0 || scale > kMaxScale)
        throw std::out_of_range("Decimal's scale value must be between 0 and 28, inclusive.");
    scale_ = static_cast<std::uint8_t>(scale);
}

Decimal Decimal::FromDigits(DecimalDigits d) {
    if (d.IsZero()) return Decimal();
    // Digits "125" with Point 1 give scale 2, that is 1.25; "5" with Point 3 gives -2, and the
    // zeros appended below make it 500.
    int scale = static_cast<int>(d.Digits.size()) - d.Point;
    if (scale > kMaxScale) {
        d.RoundToFraction(kMaxScale);
        // Rounding may leave nothing of a tiny value, and it may change the digit count, so both
        // are looked at again.
        if (d.IsZero()) return Decimal();
        scale = static_cast<int>(d.Digits.size()) - d.Point;
    }
    if (scale < 0) {
        // Checked before appending, so a huge exponent cannot build a huge string.
        if (-scale > 29) Overflow();
        d.Digits.append(static_cast<std::size_t>(-scale), '0');
        scale = 0;
    }
    // At most 29 digits keep the sum below 10^29, well inside 128 bits, so the exact limit can be
    // tested afterwards.
    if (d.Digits.size() > 29) Overflow();
    U128 m = 0;
    for (char ch : d.Digits) m = m * 10 + static_cast<unsigned>(ch - '0');
    if (m >= kLimit) Overflow();
    return Make(m, scale, d.Negative);
}

Decimal Decimal::FromFloat(float value) {
    if (!std::isfinite(value)) Overflow();
    return FromDigits(DecimalDigits::FromDouble(static_cast<double>(value), 7));
}

Decimal Decimal::FromDouble(double value) {
    if (!std::isfinite(value)) Overflow();
    return FromDigits(DecimalDigits::FromDouble(value, 15));
}

Decimal Decimal::MaxValue() {
    return Make(kLimit - 1, 0, false);
}
Decimal Decimal::MinValue() {
    return Make(kLimit - 1, 0, true);
}

double Decimal::ToDouble() const {
    // Goes through text such as "-150e-2" so that from_chars rounds once; converting the mantissa
    // and then dividing could round twice.
    std::string text = (IsNegative() ? "-" : "") + ToDigits(mantissa_) + "e-" + std::to_string(scale_);
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

float Decimal::ToFloat() const {
    std::string text = (IsNegative() ? "-" : "") + ToDigits(mantissa_) + "e-" + std::to_string(scale_);
    float v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Drops the fraction, so -1.9 gives -1. A negative value may have a magnitude one larger than a
// positive one; that case is returned directly because its magnitude does not fit an int64 to be
// negated.
std::int64_t Decimal::ToInt64() const {
    U128 whole = mantissa_ / Pow10(scale_);
    constexpr U128 limit = static_cast<U128>(std::numeric_limits<std::int64_t>::max());
    if (IsNegative() ? whole > limit + 1 : whole > limit)
        throw OverflowError("Value was either too large or too small for an Int64.");
    if (IsNegative())
        return whole == limit + 1 ? std::numeric_limits<std::int64_t>::min()
                                  : -static_cast<std::int64_t>(whole);
    return static_cast<std::int64_t>(whole);
}

std::int32_t Decimal::ToInt32() const {
    U128 whole = mantissa_ / Pow10(scale_);
    if (IsNegative() ? whole > 2147483648U : whole > 2147483647U)
        throw OverflowError("Value was either too large or too small for an Int32.");
    // Negated as 64 bits, since 2147483648 does not fit an int32 before the sign is applied.
    return IsNegative() ? static_cast<std::int32_t>(-static_cast<std::int64_t>(whole))
                        : static_cast<std::int32_t>(whole);
}

std::uint64_t Decimal::ToUInt64() const {
    U128 whole = mantissa_ / Pow10(scale_);
    // Judged after the fraction is dropped: -0.5 gives 0, while -1 throws.
    if ((IsNegative() && whole != 0) || whole > std::numeric_limits<std::uint64_t>::max())
        throw OverflowError("Value was either too large or too small for a UInt64.");
    return static_cast<std::uint64_t>(whole);
}

Decimal Decimal::Truncate(const Decimal& value) {
    return Make(value.mantissa_ / Pow10(value.scale_), 0, value.negative_);
}

Decimal Decimal::Floor(const Decimal& value) {
    U128 p = Pow10(value.scale_);
    U128 whole = value.mantissa_ / p;
    // Rounds away from zero for negatives: -1.5 has whole part 1 and a remainder, so it becomes
    // -2.
    if (value.IsNegative() && value.mantissa_ % p != 0) ++whole;
    return Make(whole, 0, value.negative_);
}

DecimalDigits Decimal::Digits() const {
    return DecimalDigits::FromScaledDigits(ToDigits(mantissa_), scale_, IsNegative());
}

std::string Decimal::ToString(const Culture& culture) const {
    std::string digits = ToDigits(mantissa_);
    // Pads so at least one digit stands before the separator: 5 at scale 3 becomes "0005" and
    // prints as 0.005. Trailing zeros of the scale are kept, so 150 at scale 2 prints as 1.50.
    if (digits.size() <= scale_) digits.insert(0, scale_ + 1 - digits.size(), '0');
    std::string out = IsNegative() ? culture.NegativeSign() : "";
    out += digits.substr(0, digits.size() - scale_);
    if (scale_ > 0) out += culture.DecimalSeparator() + digits.substr(digits.size() - scale_);
    return out;
}

Decimal Decimal::operator-() const {
    Decimal d = *this;
    d.negative_ = !negative_;
    return d;
}

// Works at the larger scale: 1.5 + 0.25 is 150 + 25 = 175 at scale 2. With opposite signs the
// smaller magnitude is taken from the larger, whose sign wins, which also meets the precondition
// of Wide::Sub.
Decimal operator+(const Decimal& a, const Decimal& b) {
    int scale = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    Wide x = DecimalOps::Aligned(a, scale), y = DecimalOps::Aligned(b, scale);
    if (a.negative_ == b.negative_) return DecimalOps::Fit(Wide::Add(x, y), scale, a.negative_);
    int c = Wide::Cmp(x, y);
    // Values that cancel give a positive zero that keeps the common scale.
    if (c == 0) return Decimal::Make(0, scale, false);
    return c > 0 ? DecimalOps::Fit(Wide::Sub(x, y), scale, a.negative_)
                 : DecimalOps::Fit(Wide::Sub(y, x), scale, b.negative_);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    return a + (-b);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    // The scales add up, to 56 at most, and Fit rounds the excess digits away.
    return DecimalOps::Fit(Wide::Mul(a.mantissa_, b.mantissa_), a.scale_ + b.scale_,
                           a.negative_ != b.negative_);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.mantissa_ == 0) throw DivideByZeroError();
    const bool negative = a.negative_ != b.negative_;
    if (a.mantissa_ == 0) return Decimal::Make(0, 0, false);
    const U128 d = b.mantissa_;
    U128 q = a.mantissa_ / d, r = a.mantissa_ % d;
    int scale = static_cast<int>(a.scale_) - static_cast<int>(b.scale_);
    // A divisor with more decimals than the dividend needs further digits just to reach scale 0: 6
    // / 0.5 starts as 6 / 5 at scale -1, and one step makes it 12.
    while (scale < 0) {
        q = q * 10 + (r * 10) / d;
        r = (r * 10) % d;
        ++scale;
        if (q >= kLimit) Overflow();
    }
    if (q >= kLimit) Overflow();
    // Adds decimals until the division comes out even, the scale is full or the next digit would
    // not fit; 1 / 8 goes 0, 1, 12, 125 and ends at scale 3.
    while (r != 0 && scale < kMaxScale) {
        U128 next = q * 10 + (r * 10) / d;
        if (next >= kLimit) break;
        q = next;
        r = (r * 10) % d;
        ++scale;
    }
    if (r != 0) {
        // Twice the remainder against the divisor shows whether the rest is under, at or over a
        // half; an exact half goes to the even quotient.
        U128 twice = r * 2;
        if (twice > d || (twice == d && (q & 1) != 0)) ++q;
        if (q >= kLimit) return DecimalOps::Fit(Wide::From(q), scale, negative);
    }
    return Decimal::Make(q, scale, negative);
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
    const bool an = a.IsNegative(), bn = b.IsNegative();
    // Zeros are equal whatever their sign or scale, so this comes before the sign test.
    if (a.mantissa_ == 0 && b.mantissa_ == 0) return 0;
    if (an != bn) return an ? -1 : 1;
    int scale = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    int c = Wide::Cmp(DecimalOps::Aligned(a, scale), DecimalOps::Aligned(b, scale));
    // Magnitudes were compared, and among negatives the larger magnitude is the smaller value.
    return an ? -c : c;
}

}  // namespace engine
