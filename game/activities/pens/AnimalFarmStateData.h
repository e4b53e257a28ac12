#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "game/core/jobs/JobStateData.h"

namespace game {

// A pen's saved record: each trough's food level and, per trough, whether its animal was fed (1) or not (0).
class AnimalFarmStateData : public JobStateRecord<AnimalFarmStateData> {
  public:
    std::vector<float> FeedingTroughFillRatios;
    std::vector<float> AnimalHungerValues;

    AnimalFarmStateData() = default;
    AnimalFarmStateData(std::string id, std::size_t troughCount)
        : JobStateRecord(std::move(id)),
          FeedingTroughFillRatios(troughCount, 0.0f),
          AnimalHungerValues(troughCount, 0.0f) {}

    static auto JsonFields() {
        return std::tuple_cat(
            JobStateData::JsonFields(),
            std::make_tuple(
                engine::Field("FeedingTroughFillRatios", &AnimalFarmStateData::FeedingTroughFillRatios),
                engine::Field("AnimalHungerValues", &AnimalFarmStateData::AnimalHungerValues)));
    }
};

}  // namespace game
