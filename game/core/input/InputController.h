#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"

namespace game {

// The one place where the game reads the pointer. Each frame it turns the primary pointer into
// process-wide events; a press that begins over the interface is left to the interface (no press, hold or
// move events), while its release and the tap test still run. The scene holds one.
class InputController : public engine::Behaviour {
  public:
    // Screen coordinates, as the engine reports the pointer.
    static engine::Event<engine::Vector3>& PressOccured();  // the press position
    static engine::Event<engine::Vector3>&
    PressContinues();                                      // the position, every held frame from the press on
    static engine::Event<engine::Vector3>& MoveOccured();  // the movement since the reference point
    static engine::Event<engine::Vector3>& PressCancelled();  // the release position, on every release
    static engine::Event<engine::Vector3>& Tapped();          // the reference point, not the release position

    // Engine game time (scaled seconds since start) of the last press outside the interface, move step or
    // release, and how long ago that was.
    static float LastInputTime();
    static float TimePassedFromLastInput();
    // The other recorded times: last tap and last press over the interface.
    static float LastTapTime();
    static float LastUIInputTime();

    // Ends the current press as if the button were released now (popups that open over a held press).
    void ForcePointerUp();
    // Whether the pointer is over an interface element now.
    bool IsPointerOverUI();

    float SwipeThreshold() const { return _swipeThreshold; }
    void SetSwipeThreshold(float pixels) { _swipeThreshold = pixels; }

    void Update() override;

  private:
    void PointerUp(engine::Vector3 position);

    bool inputExists = false;
    engine::Vector3 _firstClickPosition;
    engine::Vector3 _cancelPosition;
    float _swipeThreshold = 5.0f;
    std::vector<engine::RaycastResult> _raycastResults;
};

}  // namespace game
