#pragma once

namespace ZantraGM {

// The user's authorisation of advertising tracking. Android needs none and always reads NotNecessary.
enum class IDFAAuthorizationStatus : int {
    NotNecessary = -1,
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
};

}  // namespace ZantraGM
