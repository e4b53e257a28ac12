#pragma once

#include <cstdint>

#include "stats/kinds/RangedIntegerStat.h"

namespace ZantraGM::YolStats {

// A signed 64-bit integer in an inclusive range.
class LongStat final : public RangedIntegerStat<std::int64_t> {
  public:
    using RangedIntegerStat::RangedIntegerStat;
};

}  // namespace ZantraGM::YolStats
