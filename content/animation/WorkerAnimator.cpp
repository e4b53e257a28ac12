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
        for (const char* motion : {"Feeding", "Harvesting"}) {
            b.AnyState(motion).When(motion).Duration(0.1f);
            b.Transition(motion, "Idle").ExitTime(1.0f).Duration(0.1f);
        }
        b.AnyState("Idle").When("Reset");
        return b.Build();
    }();
    return controller;
}

}  // namespace content
