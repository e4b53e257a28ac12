#pragma once

#include <string>
#include <tuple>

#include "game/core/jobs/JobStateData.h"

namespace game {

// An energy-drink farm's saved record: whether its powder was in, waiting for water (1) or not (0).
class EnergyFarmStateData : public JobStateRecord<EnergyFarmStateData> {
  public:
    int StatusOrder = 0;

    EnergyFarmStateData() = default;
    EnergyFarmStateData(int statusOrder, std::string id)
        : JobStateRecord(std::move(id)), StatusOrder(statusOrder) {}

    static auto JsonFields() {
        return std::tuple_cat(
            JobStateData::JsonFields(),
            std::make_tuple(engine::Field("StatusOrder", &EnergyFarmStateData::StatusOrder)));
    }
};

}  // namespace game
