/*
 * Turns taps into clip speed and back into a bar fill. A start waits for the pose, then runs two
 * independent loops on the host, one refreshing the bar and one setting the clip's speed
 * backwards, while each tap sets it forwards again. The loops and taps meet only in the clip
 * itself, whose normalised time is the progress.
 */
#include "game/activities/minigames/RapidTapPacer.h"

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "game/core/economy/CalorieController.h"
#include "game/screens/hud/MiniGameBar.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/feedback/RandomCoinController.h"

namespace game {

void RapidTapPacer::Begin(engine::Behaviour& host, AnimationBehaviour* animations, MiniGameBar* bar,
                          std::function<bool()> inPose, std::function<void()> onPose) {
    // Comes before the fields change, so that no earlier wait or loop goes on with the new clip
    // and bar.
    End();
    host_ = &host;
    animations_ = animations;
    bar_ = bar;
    condition_ = engine::Routines::Start(host, WaitForPose(std::move(inPose), std::move(onPose)));
}

void RapidTapPacer::End() {
    condition_.Stop();
    _uiUpdater.Stop();
    _animationReverser.Stop();
}

void RapidTapPacer::Tap(MiniGames kind, float share) {
    if (CalorieController* calories = CalorieController::Instance())
        calories->BurnCalorie(calories->CalculateBurnAmount(kind) * share);
    // Holds until the reverser's next tick, which runs on its own clock, so one push lasts at most
    // about half a second.
    if (AnimationBehaviour* animations = animations_.Get()) animations->SetAnimationSpeed(TapSpeed);
    RandomCoinController::TryForCoinWithChance(TapCoinChance, true);
    ShowProgress();
}

void RapidTapPacer::ShowCount(MiniGameBar* bar, int done, int total) {
    if (!bar) return;
    // The casts keep the fraction: 2 of 5 gives 0.4, where whole numbers would give 0.
    bar->SetFill(total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 1.0f);
    bar->SetText(std::to_string(done) + "/" + std::to_string(total));
}

void RapidTapPacer::ShowProgress() {
    AnimationBehaviour* animations = animations_.Get();
    MiniGameBar* bar = bar_.Get();
    if (animations && bar) bar->SetFill(ProgressFill(animations->GetCurrentAnimationNormalizedTime()));
}

engine::Routine RapidTapPacer::WaitForPose(std::function<bool()> inPose, std::function<void()> onPose) {
    engine::Wait pose = engine::WaitUntil(std::move(inPose));
    co_await std::move(pose);
    // Runs before the loops start, so what it does to the clip comes ahead of the first tick.
    if (onPose) onPose();
    if (!host_) co_return;
    _uiUpdater = engine::Routines::Start(*host_, UIUpdater());
    _animationReverser = engine::Routines::Start(*host_, AnimReverse());
}

engine::Routine RapidTapPacer::UIUpdater() {
    while (true) {
        co_await engine::WaitForSeconds(UiUpdateInterval);
        ShowProgress();
    }
}

engine::Routine RapidTapPacer::AnimReverse() {
    while (true) {
        co_await engine::WaitForSeconds(ReverseInterval);
        AnimationBehaviour* animations = animations_.Get();
        if (!animations) continue;
        // At time 0 the speed becomes 0, so the clip is not driven back past its start.
        animations->SetAnimationSpeed(animations->GetCurrentAnimationNormalizedTime() > 0.0f ? ReverseSpeed
                                                                                             : 0.0f);
    }
}

}  // namespace game
