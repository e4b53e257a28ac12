#pragma once

#include <cstdint>

#include "stats/kinds/RangedIntegerStat.h"

namespace ZantraGM::YolStats {

// An unsigned 64-bit integer in an inclusive range.
class ULongStat final : public RangedIntegerStat<std::uint64_t> {
  public:
    using RangedIntegerStat::RangedIntegerStat;
};

}  // namespace ZantraGM::YolStats
