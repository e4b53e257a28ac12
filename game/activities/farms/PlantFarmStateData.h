#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "game/activities/farms/FarmWorkingType.h"
#include "game/activities/farms/SeedStatus.h"
#include "game/core/jobs/JobStateData.h"

namespace game {

// A crop farm's saved record: the status of each seed point in the farm's order and the farm's step.
class PlantFarmStateData : public JobStateRecord<PlantFarmStateData> {
  public:
    std::vector<SeedStatus> SeedStatusArray;
    game::FarmWorkingType FarmWorkingType = game::FarmWorkingType::Sow;

    PlantFarmStateData() = default;
    PlantFarmStateData(std::vector<SeedStatus> seedStatusArray, game::FarmWorkingType farmWorkingType,
                       std::string id)
        : JobStateRecord(std::move(id)),
          SeedStatusArray(std::move(seedStatusArray)),
          FarmWorkingType(farmWorkingType) {}

    static auto JsonFields() {
        return std::tuple_cat(
            JobStateData::JsonFields(),
            std::make_tuple(engine::Field("SeedStatusArray", &PlantFarmStateData::SeedStatusArray),
                            engine::Field("FarmWorkingType", &PlantFarmStateData::FarmWorkingType)));
    }
};

}  // namespace game
