#pragma once

#include <memory>
#include <string>

#include "game/core/jobs/JobStateData.h"

namespace game {

// Anything whose state can be saved.
class IJobState {
  public:
    virtual ~IJobState() = default;
    virtual std::shared_ptr<JobStateData> ExtractStateData() = 0;
    // The job's key in the preference store.
    virtual std::string Id() const = 0;
};

}  // namespace game
