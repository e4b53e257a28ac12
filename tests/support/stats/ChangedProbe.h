#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "stats/BaseStat.h"

namespace testsupport::stats {

// Listens to a stat's Changed and records, for every raise, what a handler could see at that moment.
class ChangedProbe {
  public:
    explicit ChangedProbe(std::shared_ptr<ZantraGM::YolStats::BaseStat> stat) : stat_(std::move(stat)) {
        handler_ = engine::Delegate<>::Wrap([this] {
            texts.push_back(stat_->StringValue());
            dirtySeen.push_back(stat_->IsDirty());
        });
        stat_->Changed().Subscribe(handler_);
    }
    ~ChangedProbe() { stat_->Changed().Unsubscribe(handler_); }
    ChangedProbe(const ChangedProbe&) = delete;
    ChangedProbe& operator=(const ChangedProbe&) = delete;

    int Count() const { return static_cast<int>(texts.size()); }
    void Reset() {
        texts.clear();
        dirtySeen.clear();
    }

    // StringValue and IsDirty as each raise found them.
    std::vector<std::string> texts;
    std::vector<bool> dirtySeen;

  private:
    std::shared_ptr<ZantraGM::YolStats::BaseStat> stat_;
    engine::Delegate<> handler_;
};

}  // namespace testsupport::stats
