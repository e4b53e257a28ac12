#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/core/economy/MiniGames.h"

namespace engine {
class Behaviour;
}

namespace game {

class AnimationBehaviour;
class MiniGameBar;

// The tap rhythm that the barbell and the gym mat share. In rapid mode the player taps one long
// repetition upwards while the clip sinks back between taps: once the avatar is in its pose the bar follows
// the clip's progress, and every half second the clip plays backwards (or rests at its start) unless a tap
// pushed it on meanwhile. In single-tap mode every tap is one repetition and the bar counts them.
class RapidTapPacer {
  public:
    // The clip's normalised time at which the repetition counts as done: the bar is full there.
    static constexpr float FullAtNormalizedTime = 0.55f;
    static constexpr float UiUpdateInterval = 0.02f;
    static constexpr float ReverseInterval = 0.5f;
    static constexpr float ReverseSpeed = -0.7f;
    static constexpr float TapSpeed = 1.3f;
    static constexpr float TapCoinChance = 2.0f;

    // Rapid mode: waits (tested every frame) until `inPose` holds, then runs `onPose` and starts the bar's
    // updater and the reverser on `host`. A wait or routines of an earlier begin are stopped first.
    void Begin(engine::Behaviour& host, AnimationBehaviour* animations, MiniGameBar* bar,
               std::function<bool()> inPose, std::function<void()> onPose = {});
    // One rapid tap: burns `share` of the activity's amount, pushes the clip on, may toss the bonus coin
    // and shows the progress.
    void Tap(MiniGames kind, float share);
    // Stops the wait for the pose and both routines; nothing of the rhythm runs afterwards.
    void End();
    bool IsWaitingForPose() const { return condition_.IsRunning(); }
    bool IsRunning() const { return _uiUpdater.IsRunning() || _animationReverser.IsRunning(); }

    // Single-tap mode: the bar reads "done/total" and fills by that share (full when there is no total).
    static void ShowCount(MiniGameBar* bar, int done, int total);
    // The bar's fill for the clip's progress: full at FullAtNormalizedTime.
    static float ProgressFill(float normalizedTime) { return normalizedTime / FullAtNormalizedTime; }

  private:
    engine::Routine WaitForPose(std::function<bool()> inPose, std::function<void()> onPose);
    engine::Routine UIUpdater();
    engine::Routine AnimReverse();
    void ShowProgress();

    engine::Behaviour* host_ = nullptr;
    engine::Ref<AnimationBehaviour> animations_;
    engine::Ref<MiniGameBar> bar_;
    engine::RoutineHandle condition_;
    engine::RoutineHandle _uiUpdater;
    engine::RoutineHandle _animationReverser;
};

}  // namespace game
