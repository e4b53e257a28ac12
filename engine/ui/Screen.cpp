/*
 * Holds the screen size, starting from the defaults, and has the screen canvases refitted when a
 * new size is accepted.
 */
#include "engine/ui/Screen.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};

ScreenState& State() {
    static ProcessLocal<ScreenState> state;
    return *state;
}
}  // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}

void Screen::SetResolution(int width, int height) {
    // A refused size leaves the former one in place and refits nothing.
    if (width < 1 || height < 1) {
        Log::Error("Screen resolution " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not valid.");
        return;
    }
    // Both dimensions are stored before the fitting starts, so code reading them during it gets
    // the new size.
    State().width = width;
    State().height = height;
    Canvas::FitScreenCanvases();
}

}  // namespace engine
