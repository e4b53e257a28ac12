#pragma once

#include "stats/BaseStat.h"

namespace ZantraGM::YolStats {

// A flag. No range; a set of the held value is silent.
class BoolStat final : public BaseStat {
  public:
    explicit BoolStat(bool current, bool syncRemote = true) : BaseStat(syncRemote), current_(current) {}

    bool Current() const { return current_; }

    // "True" or "False".
    std::string StringValue() const override { return current_ ? "True" : "False"; }
    const StatType& GetStatType() const override { return StatType::Of<bool>(); }

  protected:
    std::any GetValue(const StatType& requested) override;
    bool SetValue(const StatType& requested, std::any value) override;

  private:
    bool current_;
};

}  // namespace ZantraGM::YolStats
