#pragma once

#include <string>

#include "stats/BaseStat.h"

namespace ZantraGM::YolStats {

// A text statistic, and the base of the stats that keep a live list, dictionary or model in step with a
// JSON text. Any text is allowed, the empty one included; texts compare exactly (case and blanks count).
class StringStat : public BaseStat {
  public:
    explicit StringStat(std::string current, bool syncRemote = true)
        : BaseStat(syncRemote), current_(std::move(current)) {}

    const std::string& Current() const { return current_; }

    // The text itself.
    std::string StringValue() const override { return current_; }
    const StatType& GetStatType() const override { return StatType::Of<std::string>(); }

    // Re-seeds the stat in place from a stored or imported text. This form only takes the sync flag: a
    // plain text stat is replaced on a load, never re-seeded; the text-backed kinds call it first and
    // then rebuild their live structure from `value`. Marks nothing dirty and raises nothing.
    virtual void Reconstruct(const std::string& value, bool syncRemote);

  protected:
    std::any GetValue(const StatType& requested) override;
    bool SetValue(const StatType& requested, std::any value) override;

    // A direct write: no dirty mark, no event.
    void SetCurrent(std::string text) { current_ = std::move(text); }

  private:
    std::string current_;
};

}  // namespace ZantraGM::YolStats
