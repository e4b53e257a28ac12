/*
 * Turns a stat into JSON by testing its class kind by kind and reading the value through Get with
 * the matching type. Text stats split once more, by the stored form of their value type, into
 * nested JSON and plain strings. A stat that matches no test ends in an exception.
 */
#include "stats/store/BaseStatConverter.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/text/NumberFormat.h"
#include "stats/kinds/BoolStat.h"
#include "stats/kinds/DateStat.h"
#include "stats/kinds/DoubleStat.h"
#include "stats/kinds/FloatStat.h"
#include "stats/kinds/RangedIntegerStat.h"
#include "stats/store/detail/StatStorage.h"
#include "stats/text/StringStat.h"

namespace ZantraGM::YolStats {
namespace {

using engine::Json;

template <class V>
bool TryInteger(BaseStat& stat, Json& out) {
    // The class test comes first, so Get is asked only for the stat's own value type; on false,
    // out is left untouched and the caller can try the next width.
    if (!dynamic_cast<RangedIntegerStat<V>*>(&stat)) return false;
    out = stat.Get<V>();
    return true;
}

// JSON numbers have no not-a-number or infinities; their general-format names travel as strings.
Json NonFinite(double value) {
    return engine::NumberFormat::General(value, 15, engine::Culture::Invariant());
}

Json TextBacked(const StringStat& stat) {
    const std::string& text = stat.Current();
    // Empty text is not valid JSON and would make parse throw.
    if (text.empty()) return "";
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw JsonSerializationException("the stat's text is not JSON: " + std::string(e.what()));
    }
}

}  // namespace

bool BaseStatConverter::CanConvert(const BaseStat&) const {
    // Since the export takes the first converter that claims a stat, those listed after this one
    // are not asked.
    return true;
}

Json BaseStatConverter::WriteJson(BaseStat& value) const {
    Json out;
    if (dynamic_cast<BoolStat*>(&value)) return value.Get<bool>();
    if (TryInteger<std::uint8_t>(value, out) || TryInteger<std::int16_t>(value, out) ||
        TryInteger<std::uint16_t>(value, out) || TryInteger<std::int32_t>(value, out) ||
        TryInteger<std::uint32_t>(value, out) || TryInteger<std::int64_t>(value, out) ||
        TryInteger<std::uint64_t>(value, out))
        return out;
    if (dynamic_cast<FloatStat*>(&value)) {
        const float f = value.Get<float>();
        return std::isfinite(f) ? engine::JsonForm<float>::Write(f) : NonFinite(f);
    }
    if (dynamic_cast<DoubleStat*>(&value)) {
        const double d = value.Get<double>();
        return std::isfinite(d) ? Json(d) : NonFinite(d);
    }
    if (dynamic_cast<DateStat*>(&value)) return value.Get<engine::DateTime>().Ticks();
    if (const auto* text = dynamic_cast<StringStat*>(&value)) {
        // The class alone cannot decide here, as list, dictionary and object stats are StringStats
        // too.
        if (detail::FormOf(value.GetStatType()) == detail::StoredForm::Text) return TextBacked(*text);
        return value.Get<std::string>();
    }
    throw JsonSerializationException("no JSON form for a stat of value type " + value.GetStatType().Name());
}

std::shared_ptr<BaseStat> BaseStatConverter::ReadJson(const Json&) const {
    return nullptr;
}

}  // namespace ZantraGM::YolStats
