#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "engine/json/JsonUtility.h"

namespace ZantraGM {

// The impression totals of one advert network and format within a session. Revenue is summed as the
// advert SDK reports it, times 10000.
struct ImpressionData {
    std::string g;       // advert group; this client never sets it
    std::string n;       // network name, or "NaN" for a plain watch count
    std::string f;       // the advert SDK's format text, or "BANNER", "INTER", "REWARDED"
    std::int32_t c = 0;  // impressions or watches
    double r = 0.0;      // summed revenue

    const std::string& AdGroupType() const { return g; }
    void SetAdGroupType(std::string value) { g = std::move(value); }
    const std::string& AdNetwork() const { return n; }
    void SetAdNetwork(std::string value) { n = std::move(value); }
    const std::string& AdUnitFormat() const { return f; }
    void SetAdUnitFormat(std::string value) { f = std::move(value); }
    std::int32_t WatchCount() const { return c; }
    void SetWatchCount(std::int32_t value) { c = value; }
    double AdRevenue() const { return r; }
    void SetAdRevenue(double value) { r = value; }

    bool operator==(const ImpressionData&) const = default;

    static auto JsonFields() {
        return std::make_tuple(engine::Field("g", &ImpressionData::g), engine::Field("n", &ImpressionData::n),
                               engine::Field("f", &ImpressionData::f), engine::Field("c", &ImpressionData::c),
                               engine::Field("r", &ImpressionData::r));
    }
};

}  // namespace ZantraGM
