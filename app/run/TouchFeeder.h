#pragma once

#include <optional>

#include "app/run/TouchEvent.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace app {

// Plays touch events on the device: each goes to the engine's pointer at once, to be seen from the next
// frame's input phase. A release over the same clickable element the press began on is also that element's
// click, as a phone's event system makes it; the click is delivered after the frame that sees the release,
// so that the frame still finds the interface under the finger where the press began.
class TouchFeeder {
  public:
    void Play(const TouchEvent& event);
    // Delivers the click a release made; the run calls it after every frame.
    void AfterFrame();

    // The object that would take a click at the point: the topmost hit or its nearest parent with a click
    // handler, as the event system chooses it.
    static engine::SceneObject* ClickTarget(engine::Vector2 at);

  private:
    void Press(engine::Vector2 at);
    void Release(engine::Vector2 at);

    engine::Vector2 last_;
    bool held_ = false;
    engine::Ref<engine::SceneObject> pressedOn_;
    // The click a release made, delivered after the frame.
    engine::Ref<engine::SceneObject> clickOn_;
    engine::Vector2 clickAt_;
};

}  // namespace app
