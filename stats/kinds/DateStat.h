#pragma once

#include <concepts>
#include <cstdint>

#include "engine/core/DateTime.h"
#include "stats/BaseStat.h"

namespace ZantraGM::YolStats {

// A date-time, held as its tick count (100 ns since 0001-01-01) within the date-time range. The kind of
// a date-time (local, universal) is dropped when it is set; Get gives one of unspecified kind. The stat
// type is the date-time, not the 64-bit integer of its ticks.
class DateStat final : public BaseStat {
  public:
    static constexpr std::int64_t MinTicks = engine::DateTime::MinTicks;
    static constexpr std::int64_t MaxTicks = engine::DateTime::MaxTicks;

    // The smallest date-time.
    DateStat() : DateStat(true) {}
    template <std::same_as<bool> B>
    explicit DateStat(B syncRemote) : BaseStat(syncRemote), current_(MinTicks) {}
    // `ticks` is clamped into the date-time range (a negative count gives 0).
    explicit DateStat(std::int64_t ticks, bool syncRemote = true)
        : BaseStat(syncRemote), current_(Clamp(ticks)) {}

    std::int64_t Min() const { return MinTicks; }
    std::int64_t Max() const { return MaxTicks; }
    // The tick count.
    std::int64_t Current() const { return current_; }

    // The tick count in decimal digits, not a date text.
    std::string StringValue() const override;
    const StatType& GetStatType() const override { return StatType::Of<engine::DateTime>(); }

  protected:
    std::any GetValue(const StatType& requested) override;
    bool SetValue(const StatType& requested, std::any value) override;

  private:
    static std::int64_t Clamp(std::int64_t ticks) {
        return ticks < MinTicks ? MinTicks : (ticks > MaxTicks ? MaxTicks : ticks);
    }

    std::int64_t current_;
};

}  // namespace ZantraGM::YolStats
