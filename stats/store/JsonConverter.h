#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/json/JsonUtility.h"
#include "stats/BaseStat.h"

namespace ZantraGM::YolStats {

// A stat the export's writer cannot turn into JSON (no form for its class, a text-backed stat whose
// text is not JSON, a text that is not valid UTF-8).
class JsonSerializationException : public std::runtime_error {
  public:
    explicit JsonSerializationException(const std::string& message) : std::runtime_error(message) {}
};

// A value converter of the player-data export's writer: turns a stat into its bare JSON value. The
// writer asks the converters of its settings in order and lets the first that claims a stat write it.
class JsonConverter {
  public:
    virtual ~JsonConverter() = default;

    // Whether this converter writes `value` (judged by its class).
    virtual bool CanConvert(const BaseStat& value) const = 0;
    // The JSON value for the stat; JsonSerializationException when it has none.
    virtual engine::Json WriteJson(BaseStat& value) const = 0;
    // A stat read back from a JSON value; absent when the converter does not read.
    virtual std::shared_ptr<BaseStat> ReadJson(const engine::Json& value) const = 0;
};

}  // namespace ZantraGM::YolStats
