#pragma once

#include <memory>
#include <vector>

namespace ZantraGM::YolStats {

// A value converter of the JSON writer: turns a stat into its bare JSON value for the player-data export.
class JsonConverter;

enum class Formatting { None, Indented };

// How the player-data export writes the stat table: indentation, and the converters that write each
// stat. The store only keeps the settings it is given; the export reads them.
struct JsonSerializerSettings {
    Formatting formatting = Formatting::None;
    std::vector<std::shared_ptr<JsonConverter>> Converters;
};

}  // namespace ZantraGM::YolStats
