#pragma once

#include <cmath>
#include <memory>

#include "foundation/numbers/ScientificFloat.h"

namespace game::detail {

// A running coin count as shown: its mantissa rounded to two places (halves to even), its power kept, so
// that the digits do not flicker in places the text never shows.
inline Tamvira::FloatingPoint::ScientificFloatPtr CountedCoin(
    const Tamvira::FloatingPoint::ScientificFloatPtr& amount) {
    const float prefix =
        static_cast<float>(std::nearbyint(static_cast<double>(amount->Prefix()) * 100.0) / 100.0);
    return std::make_shared<Tamvira::FloatingPoint::ScientificFloat>(prefix, amount->Power());
}

}  // namespace game::detail
