#pragma once

#include <string>
#include <tuple>

#include "engine/json/JsonUtility.h"

namespace game {

// Base record of a saved job state (a farm's sown points, a pen's troughs). It is stored as the engine's
// JSON form of the whole record: "Id" first, then the concrete record's fields in declaration order.
class JobStateData {
  public:
    std::string Id;

    JobStateData() = default;
    explicit JobStateData(std::string id) : Id(std::move(id)) {}
    virtual ~JobStateData() = default;

    static auto JsonFields() { return std::make_tuple(engine::Field("Id", &JobStateData::Id)); }

    // The stored form of the record as it really is, so that a record handed over as its base still
    // writes its own fields. Concrete records get this from JobStateRecord.
    virtual engine::Json ToJsonValue() { return engine::JsonUtility::ToJsonValue(*this); }
};

// The base of a concrete record:
//     class FarmStateData : public JobStateRecord<FarmStateData> {
//     public:
//         std::vector<int> SownPoints;
//         static auto JsonFields() {
//             return std::tuple_cat(JobStateData::JsonFields(),
//                                   std::make_tuple(engine::Field("SownPoints",
//                                   &FarmStateData::SownPoints)));
//         }
//     };
template <class Derived>
class JobStateRecord : public JobStateData {
  public:
    using JobStateData::JobStateData;

    engine::Json ToJsonValue() override {
        return engine::JsonUtility::ToJsonValue(static_cast<Derived&>(*this));
    }
};

}  // namespace game
