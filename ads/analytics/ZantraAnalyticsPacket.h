#pragma once

#include <string>

#include "engine/json/JsonUtility.h"

namespace ZantraAds {

// One queued analytics event: its name and its parameters (a JSON object of name to value, never holding a
// null value).
struct ZantraAnalyticsPacket {
    std::string EventName;
    engine::Json Parameters = engine::Json::object();
};

}  // namespace ZantraAds
