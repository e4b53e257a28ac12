#pragma once

#include <memory>

#include "stats/store/JsonConverter.h"

namespace ZantraGM::YolStats {

// Writes every stat kind as its bare value: a flag as true or false; the integer kinds and a date (its
// tick count) as exact integers; the float kinds as the shortest number that reads back to the same
// value; a text as a JSON string; a list, dictionary or object stat as its JSON text nested as JSON
// (an empty text as ""). Not-a-number and the infinities, which JSON numbers cannot hold, are written
// as the strings "NaN", "Infinity" and "-Infinity", which the import's number reading accepts.
// Stateless; it writes only, and reading through it gives no stat.
class BaseStatConverter final : public JsonConverter {
  public:
    BaseStatConverter() = default;

    bool CanConvert(const BaseStat& value) const override;
    engine::Json WriteJson(BaseStat& value) const override;
    std::shared_ptr<BaseStat> ReadJson(const engine::Json& value) const override;
};

}  // namespace ZantraGM::YolStats
