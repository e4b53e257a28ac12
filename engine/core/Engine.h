#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

class Component;
class SceneObject;

// The parts of a frame that services plug into, in the order the frame runs them:
//   Completions   work handed to the main thread (HTTP answers, service callbacks)
//   FixedStep     after the fixed-step callbacks of each due fixed step (fixed-time tweens)
//   Physics       the physics step, its trigger and collision callbacks
//   AfterPhysics  routines waiting for the end of a physics step
//   Input         input
//   (start callbacks, then per-frame callbacks)
//   Routines      routines
//   Tweens        scaled and unscaled tweens
//   (late per-frame callbacks)
//   EndOfFrame    routines waiting for the end of the frame
//   (deferred destruction, then pending scene loads)
//   Quit          once, when the application quits, after the quit callbacks
//   Pause         when the application is paused, after the pause callbacks
//   FocusLoss     when the application loses focus, after the focus callbacks
enum class FramePhase {
    Completions,
    FixedStep,
    Physics,
    AfterPhysics,
    Input,
    Routines,
    Tweens,
    EndOfFrame,
    Quit,
    Pause,
    FocusLoss  // keep last: the phase count follows it
};
inline constexpr std::size_t kFramePhaseCount = static_cast<std::size_t>(FramePhase::FocusLoss) + 1;

class Engine {
  public:
    // A hook is code, not state: it stays registered across process-state resets, so services register
    // theirs once (from a function-local static) and keep their own state resettable.
    static void AddPhaseHook(FramePhase phase, std::function<void()> hook);
    // Told about a scene object that stops being active in the hierarchy (deactivated, or about to be
    // destroyed; the component is null) and about a component of it about to be destroyed, before their
    // disable and destroy callbacks, so that what they host (routines) stops with them. Code, like a phase
    // hook: register it once.
    static void AddHostGoneListener(
        std::function<void(SceneObject& object, const Component* component)> listener);

    // Runs one frame. With the manual clock (tests and the headless application) the clock first
    // moves on by `dt` seconds; with a real clock `dt` is ignored and the clock is read.
    static void RunFrame(double dt);
    // Start-up: the before-first-scene hooks, the first scene (loaded at once), the after-first-scene hooks.
    static void Boot(std::string_view firstScene);

    // Hands work to the main thread: it runs at the start of the next frame. Safe from any thread.
    static void Post(std::function<void()> work);

    // Application state changes, delivered to every active and enabled behaviour.
    static void SetApplicationPaused(bool paused);
    static void SetApplicationFocused(bool focused);
    // Delivers the quit callbacks, then the Quit hooks. Runs once per process state.
    static void Quit();

    // Destroys every scene and object without callbacks and resets every piece of process state.
    static void ResetProcessState();

    // Behaviours currently taking per-frame callbacks (active, enabled, woken).
    static std::size_t RunningBehaviourCount();
    // Calls the callback with the exception logged as the engine logs exceptions (the frame goes on).
    static void Guard(const std::function<void()>& callback);
};

}  // namespace engine
