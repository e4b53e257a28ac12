#include "engine/input/Cursor.h"

#include "engine/core/ProcessState.h"

namespace engine {
namespace {
bool& VisibleFlag() {
    static bool visible = true;
    static const bool registered = ProcessState::RegisterReset([] { visible = true; });
    (void)registered;
    return visible;
}
}  // namespace

bool Cursor::Visible() {
    return VisibleFlag();
}

void Cursor::SetVisible(bool visible) {
    VisibleFlag() = visible;
}

}  // namespace engine
