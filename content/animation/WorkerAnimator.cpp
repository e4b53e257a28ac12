/*
 * Builds the animation state machines of the farm, pen and storage workers. Each function builds
 * its controller on its first call and hands the same shared, read-only object to every later
 * caller. The workers' code steers the poses only through the parameters declared here, so
 * parameter names must match on both sides.
 */
#include "content/animation/WorkerAnimator.h"

namespace content {

std::shared_ptr<const engine::AnimatorController> FarmWorkerAnimatorController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        engine::AnimatorController::Builder b("FarmWorker");
        b.Bool("Idle", true).Bool("Moving").Bool("Watering");
        b.Trigger("Reset").Trigger("Feeding").Trigger("Harvesting");
        b.State("Idle", 2.0f).Loop();
        b.State("Walk", 0.8f).Loop();
        b.State("Watering", 1.0f).Loop();
        b.State("Feeding", 1.0f);
        b.State("Harvesting", 1.0f);
        b.Transition("Idle", "Walk").When("Moving").Duration(0.1f);
        b.Transition("Walk", "Idle").WhenNot("Moving").Duration(0.1f);
        b.Transition("Idle", "Watering").When("Watering").Duration(0.1f);
        b.Transition("Watering", "Idle").WhenNot("Watering").Duration(0.1f);
        // A tool motion interrupts any state, plays through once and fades into Idle. The bools
        // are not cleared by it: with "Moving" still on, a harvest runs Harvesting, Idle, Walk.
        for (const char* motion : {"Feeding", "Harvesting"}) {
            b.AnyState(motion).When(motion).Duration(0.1f);
            b.Transition(motion, "Idle").ExitTime(1.0f).Duration(0.1f);
        }
        // This cuts a motion short, but a bool that is still on leads out of Idle again, as
        // "Watering" would.
        b.AnyState("Idle").When("Reset");
        return b.Build();
    }();
    return controller;
}

std::shared_ptr<const engine::AnimatorController> AttackerBodyAnimatorController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        engine::AnimatorController::Builder b("PenWorkerBody");
        b.Bool("Idle").Bool("Moving").Bool("Watering").Bool("Harvesting").Bool("Feeding").Bool("Poking");
        b.State("Idle", 2.0f).Loop();
        b.State("Moving", 0.8f).Loop();
        b.Transition("Idle", "Moving").When("Moving").Duration(0.15f);
        // Walking ends when "Idle" goes on, not when "Moving" goes off, so whoever drives the body
        // must switch both bools.
        b.Transition("Moving", "Idle").When("Idle").Duration(0.15f);
        b.DefaultState("Idle");
        return b.Build();
    }();
    return controller;
}

std::shared_ptr<const engine::AnimatorController> AttackerArmsAnimatorController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        engine::AnimatorController::Builder b("PenWorkerArms");
        b.Trigger("Feeding").Trigger("Harvesting").Trigger("Poking").Trigger("Reset");
        b.State("Idle", 1.0f).Loop();
        // Neither arm motion has an exit of its own: it loops until "Reset" or the other trigger.
        // The event fires halfway, 0.3 into each 0.6 swing.
        b.State("Feeding", 0.6f).Loop().Event(0.5f, "OnFeedingAnimTrigger");
        b.State("Poking", 0.8f).Loop();
        for (const char* move : {"Feeding", "Poking"}) b.AnyState(move).When(move).Duration(0.1f);
        b.AnyState("Idle").When("Reset").Duration(0.1f);
        b.DefaultState("Idle");
        return b.Build();
    }();
    return controller;
}

std::shared_ptr<const engine::AnimatorController> StorageWorkerAnimatorController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        engine::AnimatorController::Builder b("StorageWorker");
        b.Bool("Moving");
        b.State("Idle", 2.0f).Loop();
        b.State("Walk", 0.8f).Loop();
        b.Transition("Idle", "Walk").When("Moving").Duration(0.1f);
        // One bool decides both directions here, unlike the pen worker's body.
        b.Transition("Walk", "Idle").WhenNot("Moving").Duration(0.1f);
        b.DefaultState("Idle");
        return b.Build();
    }();
    return controller;
}

}  // namespace content
