#pragma once

#include <cstdint>

#include "stats/kinds/RangedIntegerStat.h"

namespace ZantraGM::YolStats {

// An unsigned 32-bit integer in an inclusive range.
class UIntStat final : public RangedIntegerStat<std::uint32_t> {
  public:
    using RangedIntegerStat::RangedIntegerStat;
};

}  // namespace ZantraGM::YolStats
