/*
 * Keeps one shared flag for pointer visibility, which starts as true through the initialiser
 * handed to ProcessLocal.
 */
#include "engine/input/Cursor.h"

#include "engine/core/ProcessState.h"

namespace engine {
namespace {
bool& VisibleFlag() {
    static ProcessLocal<bool> visible([] { return true; });
    return *visible;
}
}  // namespace

bool Cursor::Visible() {
    return VisibleFlag();
}

void Cursor::SetVisible(bool visible) {
    VisibleFlag() = visible;
}

}  // namespace engine
