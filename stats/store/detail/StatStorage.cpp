/*
 * Picks the form in which the store keeps a stat from its value type, and holds the two failures
 * that end a load when a stat cannot be rebuilt. Exact types are tested first and names last.
 */
#include "stats/store/detail/StatStorage.h"

#include "engine/core/DateTime.h"

namespace ZantraGM::YolStats::detail {

StoredForm FormOf(const StatType& type) {
    if (type == StatType::Of<std::int32_t>()) return StoredForm::Int;
    if (type == StatType::Of<float>()) return StoredForm::Float;
    if (type == StatType::Of<std::string>()) return StoredForm::String;
    if (type == StatType::Of<bool>()) return StoredForm::Bool;
    if (type == StatType::Of<std::int64_t>()) return StoredForm::Long;
    if (type == StatType::Of<engine::DateTime>()) return StoredForm::Date;
    if (type == StatType::Of<std::uint8_t>()) return StoredForm::Byte;
    if (type == StatType::Of<double>()) return StoredForm::Double;
    if (type == StatType::Of<std::int16_t>()) return StoredForm::Short;
    if (type == StatType::Of<std::uint16_t>()) return StoredForm::UShort;
    if (type == StatType::Of<std::uint32_t>()) return StoredForm::UInt;
    // What remains is told by trait or name: a name such as "ObservableList<...>" gives Text. The
    // word counts anywhere in the name, so renaming those types would turn their stats into None.
    const std::string& name = type.Name();
    if (type.ImplementsObservableModel() || name.find("ObservableList") != std::string::npos ||
        name.find("ObservableDict") != std::string::npos)
        return StoredForm::Text;
    return StoredForm::None;
}

std::shared_ptr<StringStat> AsTextBacked(const std::shared_ptr<BaseStat>& stat) {
    // A null stat casts to null as well and ends in the same exception.
    auto text = std::dynamic_pointer_cast<StringStat>(stat);
    if (!text) throw InvalidCastException();
    return text;
}

void ThrowWrongType(const StatType& type) {
    throw InvalidCastException("Wrong Type " + type.Name() + " in default player data dictionary ");
}

}  // namespace ZantraGM::YolStats::detail
