#include "app/run/StateDocument.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <variant>

#include "engine/prefs/Prefs.h"
#include "foundation/device/DeviceUtility.h"
#include "stats/store/PlayerStats.h"

namespace app {

namespace {

// nlohmann::json keeps object keys sorted, whatever order they were made in.
using Sorted = nlohmann::json;

constexpr std::string_view kDeviceMark = "(device id)";

Sorted FloatValue(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The double nearest to the float's shortest text prints as that text again.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double number = 0.0;
    std::from_chars(buffer, written.ptr, number);
    return number;
}

Sorted DoubleValue(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

Sorted EntryValue(const engine::PrefsStore::Value& value) {
    return std::visit(
        [](const auto& v) -> Sorted {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>)
                return FloatValue(v);
            else if constexpr (std::is_same_v<T, double>)
                return DoubleValue(v);
            else
                return v;
        },
        value);
}

// A saved job record names itself: its "Id" is the key it is stored under.
bool IsJobRecord(const std::string& key, const Sorted& parsed) {
    if (!parsed.is_object()) return false;
    const auto id = parsed.find("Id");
    return id != parsed.end() && id->is_string() && id->get<std::string>() == key;
}

// The device's id says which machine ran the game, not what the game saved: it is written as a mark, so
// that two machines that played the same session give the same document.
void MaskDevice(Sorted& value, const std::string& deviceId) {
    if (value.is_string()) {
        auto& text = value.get_ref<std::string&>();
        for (std::size_t at = text.find(deviceId); at != std::string::npos;) {
            text.replace(at, deviceId.size(), kDeviceMark);
            at = text.find(deviceId, at + kDeviceMark.size());
        }
    } else if (value.is_structured()) {
        for (auto& element : value) MaskDevice(element, deviceId);
    }
}

}  // namespace

std::string StateDocumentText(bool withPlayerData, const std::optional<std::string>& reportedPlayerData) {
    Sorted preferences = Sorted::object();
    Sorted jobStates = Sorted::object();
    for (const auto& [key, value] : engine::Prefs::Store().Entries()) {
        preferences[key] = EntryValue(value);
        if (const auto* text = std::get_if<std::string>(&value)) {
            Sorted parsed = Sorted::parse(*text, nullptr, false);
            if (!parsed.is_discarded() && IsJobRecord(key, parsed)) jobStates[key] = std::move(parsed);
        }
    }
    Sorted playerData = Sorted::object();
    std::string exported;
    if (withPlayerData && ZantraGM::YolStats::PlayerStats::TryGetPlayerDataAsJsonString(true, exported)) {
        Sorted parsed = Sorted::parse(exported, nullptr, false);
        if (!parsed.is_discarded()) playerData = std::move(parsed);
    }
    Sorted document = Sorted::object();
    document["jobStates"] = std::move(jobStates);
    document["playerData"] = std::move(playerData);
    document["preferences"] = std::move(preferences);
    if (reportedPlayerData) {
        Sorted parsed = Sorted::parse(*reportedPlayerData, nullptr, false);
        if (!parsed.is_discarded()) document["reportedPlayerData"] = std::move(parsed);
    }
    if (const std::string deviceId = ZantraUtils::DeviceUtility::DeviceUniqueId(); !deviceId.empty())
        MaskDevice(document, deviceId);
    // Indented, so that two documents compare line by line; the escapes keep the bytes plain ASCII.
    return document.dump(2, ' ', true, Sorted::error_handler_t::replace) + "\n";
}

}  // namespace app
