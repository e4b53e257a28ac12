#pragma once

#include <string>

namespace ZantraNavigation {

// The screens being opened, as the dimming layer's elevation step is told them; either may be blank.
struct ViewState {
    std::string Popup;
    std::string Overlay;
};

}  // namespace ZantraNavigation
