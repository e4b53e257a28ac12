/*
 * Replaces the system cursor with an image that follows the mouse. K and L step through the
 * images, and Space swaps between the image and the system cursor. The _enabled flag records which
 * of the two is showing, and disabling the component brings the system cursor back.
 */
#include "game/world/feedback/FakeCursor.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"

namespace game {

void FakeCursor::OnEnable() {
    engine::Cursor::SetVisible(false);
    ShowOnly(_currentIndex);
    _enabled = true;
}

void FakeCursor::OnDisable() {
    engine::Cursor::SetVisible(true);
}

void FakeCursor::Update() {
    GetTransform().SetPosition(engine::Input::MousePosition());
    if (engine::Input::GetKeyDown(engine::KeyCode::K)) {
        Select(_currentIndex - 1);
    } else if (engine::Input::GetKeyDown(engine::KeyCode::L)) {
        Select(_currentIndex + 1);
    } else if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        // The flag still holds the old state here: if the image was showing, the system cursor
        // appears and the image goes.
        engine::Cursor::SetVisible(_enabled);
        if (engine::SceneObject* image = CurrentImage()) image->SetActive(!_enabled);
        _enabled = !_enabled;
    }
}

engine::SceneObject* FakeCursor::CurrentImage() const {
    if (_currentIndex < 0 || _currentIndex >= static_cast<int>(CursorImages.size())) return nullptr;
    return CursorImages[static_cast<std::size_t>(_currentIndex)].Get();
}

void FakeCursor::Select(int index) {
    const int count = static_cast<int>(CursorImages.size());
    if (count == 0) return;
    // Adding count keeps a negative remainder in range: with 3 images, -1 becomes 2 and 3 becomes
    // 0.
    _currentIndex = (index % count + count) % count;
    ShowOnly(_currentIndex);
}

void FakeCursor::ShowOnly(int index) {
    for (std::size_t i = 0; i < CursorImages.size(); ++i)
        if (engine::SceneObject* image = CursorImages[i].Get())
            image->SetActive(static_cast<int>(i) == index);
}

}  // namespace game
