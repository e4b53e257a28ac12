/*
 * Keeps the display's mode and the full-screen flag in one shared record and passes render sizes
 * on to Screen. Both setters check the size before they write, so a refused size leaves everything
 * as it was. The render size isn't stored here: SetResolution keeps only the flag and leaves the
 * display's own mode alone.
 */
#include "engine/display/Display.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {
struct DisplayState {
    Resolution current{Screen::kDefaultWidth, Screen::kDefaultHeight};
    bool fullScreen = true;
};

DisplayState& State() {
    static ProcessLocal<DisplayState> state;
    return *state;
}

bool IsValid(int width, int height, const char* what) {
    if (width >= 1 && height >= 1) return true;
    Log::Error(std::string(what) + " " + std::to_string(width) + "x" + std::to_string(height) +
               " is not valid.");
    return false;
}
}  // namespace

Resolution Display::CurrentResolution() {
    return State().current;
}

void Display::SetCurrentResolution(Resolution resolution) {
    if (!IsValid(resolution.Width, resolution.Height, "Display resolution")) return;
    State().current = resolution;
}

void Display::SetResolution(int width, int height, bool fullScreen) {
    if (!IsValid(width, height, "Screen resolution")) return;
    // Set only after the check, so the flag belongs to the last accepted size.
    State().fullScreen = fullScreen;
    Screen::SetResolution(width, height);
}

bool Display::FullScreen() {
    return State().fullScreen;
}

}  // namespace engine
