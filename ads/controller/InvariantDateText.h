#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace ZantraAds {

// Dates in the invariant culture's general date-and-time pattern, "MM/dd/yyyy HH:mm:ss", as the advert
// facade keeps the end of an ads-disabled period in the preference store.
struct InvariantDateText {
    // The instant as it stands, to the second (no zone mark).
    static std::string Format(const engine::DateTime& dateTime);
    // Reads month/day/year with an optional time of day (hours and minutes, seconds optional), one- or
    // two-digit fields, blanks around; none for any other text or a date that does not exist. The result
    // is marked UTC, as the facade writes UTC.
    static std::optional<engine::DateTime> Parse(std::string_view text);
};

}  // namespace ZantraAds
