#pragma once

#include <cstdint>

namespace ZantraUtils::Models {

// The advert-mediation service a session record of the backend client belongs to. There is no member 1.
enum class MediationType : std::uint8_t { Invalid = 0, IronSource = 2, Max = 3 };

}  // namespace ZantraUtils::Models
