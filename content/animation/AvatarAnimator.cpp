#include "content/animation/AvatarAnimator.h"

namespace content {

namespace {

// Cross-fade between poses.
constexpr float kBlend = 0.15f;

std::shared_ptr<const engine::AnimatorController> Build() {
    using Builder = engine::AnimatorController::Builder;
    Builder b("Avatar");
    b.Bool("Running")
        .Bool("Sprint")
        .Bool("Boxing")
        .Bool("HoldTree")
        .Bool("Snatch")
        .Bool("SitupStart")
        .Bool("PushUp")
        .Bool("RopeJumpStart")
        .Bool("Climb")
        .Bool("ScooterHold")
        .Bool("BoatDrive")
        .Float("Speed", 1.0f)
        .Float("Fatness")
        .Trigger("ShakeTree")
        .Trigger("SnatchTrigger")
        .Trigger("Situp")
        .Trigger("Burpee")
        .Trigger("RopeJump")
        .Trigger("Feeding")
        .Trigger("Harvesting")
        .Trigger("Poking")
        .Trigger("ShakingShaker")
        .Trigger("RageMode")
        .Trigger("Reset")
        .Trigger("ScooterHoldStart");

    // Standing and walking; the walk rate follows "Speed".
    b.State("Idle", 2.0f).Loop();
    b.State("Run", 0.8f).Loop().SpeedParameter("Speed");
    b.Transition("Idle", "Run").When("Running").Duration(kBlend);
    b.Transition("Run", "Idle").WhenNot("Running").Duration(kBlend);

    // The walking pad.
    b.State("Sprint", 0.6f).Loop();
    for (const char* from : {"Idle", "Run"}) b.Transition(from, "Sprint").When("Sprint").Duration(kBlend);
    b.Transition("Sprint", "Idle").WhenNot("Sprint").Duration(kBlend);

    // The boxing bag: a punch lands halfway through each swing.
    b.State("Boxing", 0.8f).Loop().Event(0.45f, "OnHit");
    for (const char* from : {"Idle", "Run"}) b.Transition(from, "Boxing").When("Boxing").Duration(kBlend);
    b.Transition("Boxing", "Idle").WhenNot("Boxing").Duration(kBlend);

    // The candy tree: holding, and a shake on each tap.
    b.State("HoldTree", 1.0f).Loop().Event(0.5f, "OnTreeHold");
    b.State("ShakeTree", 0.8f).Event(0.5f, "OnTreeShake");
    b.Transition("Idle", "HoldTree").When("HoldTree").Duration(kBlend);
    b.Transition("HoldTree", "ShakeTree").When("ShakeTree").Duration(0.05f);
    b.Transition("ShakeTree", "HoldTree").ExitTime(1.0f);
    b.Transition("HoldTree", "Idle").WhenNot("HoldTree").Duration(kBlend);

    // The barbell: bent over the bar while "Snatch" holds, the lift paced by "Speed" (backwards as it sinks
    // back); the bar is up at 55 % of the lift, which the lift's gauge fills to. Each "SnatchTrigger" lifts
    // once more from the start.
    b.State("Snatch", 2.0f).SpeedParameter("Speed").Event(0.55f, "BarbellUp").Event(0.95f, "BarbellEnd");
    for (const char* from : {"Idle", "Run"}) b.Transition(from, "Snatch").When("Snatch").Duration(kBlend);
    b.Transition("Snatch", "Idle").WhenNot("Snatch").Duration(kBlend);
    b.Transition("Snatch", "Snatch").When("SnatchTrigger");

    // The gym mat: getting down, the repetitions (the body at its effort point halfway, paced by "Speed"
    // and backwards as it sinks back; each "Situp" or "Burpee" trigger one more from the start), getting up
    // as soon as the pose's bool goes off.
    b.State("SitupStart", 0.8f).Event(1.0f, "SportStartAnimationEnd");
    b.State("Situp", 1.2f)
        .SpeedParameter("Speed")
        .Event(0.5f, "OnThatPoint")
        .Event(0.98f, "SportAnimationEnd");
    b.State("SitupEnd", 0.8f).Event(1.0f, "SportEndAnimationEnd");
    for (const char* from : {"Idle", "Run"})
        b.Transition(from, "SitupStart").When("SitupStart").Duration(kBlend);
    b.Transition("SitupStart", "Situp").ExitTime(1.0f);
    b.Transition("Situp", "SitupEnd").WhenNot("SitupStart");
    b.Transition("Situp", "Situp").When("Situp");
    b.Transition("SitupEnd", "Idle").ExitTime(1.0f);
    b.State("PushUpStart", 0.8f).Event(1.0f, "SportStartAnimationEnd");
    b.State("PushUp", 1.2f)
        .SpeedParameter("Speed")
        .Event(0.5f, "OnThatPoint")
        .Event(0.98f, "SportAnimationEnd");
    b.State("PushUpEnd", 0.8f).Event(1.0f, "SportEndAnimationEnd");
    for (const char* from : {"Idle", "Run"})
        b.Transition(from, "PushUpStart").When("PushUp").Duration(kBlend);
    b.Transition("PushUpStart", "PushUp").ExitTime(1.0f);
    b.Transition("PushUp", "PushUpEnd").WhenNot("PushUp");
    b.Transition("PushUp", "PushUp").When("Burpee");
    b.Transition("PushUpEnd", "Idle").ExitTime(1.0f);

    // The rope: ready while "RopeJumpStart" holds, one jump per trigger.
    b.State("RopeJumpIdle", 1.0f).Loop();
    b.State("RopeJump", 0.6f)
        .SpeedParameter("Speed")
        .Event(0.4f, "OnHandsDown")
        .Event(0.95f, "OnRopeJumpEnd");
    for (const char* from : {"Idle", "Run"})
        b.Transition(from, "RopeJumpIdle").When("RopeJumpStart").Duration(kBlend);
    b.Transition("RopeJumpIdle", "RopeJump").When("RopeJump");
    b.Transition("RopeJump", "RopeJumpIdle").ExitTime(1.0f);
    b.Transition("RopeJumpIdle", "Idle").WhenNot("RopeJumpStart").Duration(kBlend);

    // The climbing wall: the climb carries the body up by root motion; the jump down lands it.
    b.State("Climb", 1.5f)
        .Loop()
        .SpeedParameter("Speed")
        .RootMotion({{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {0.0f, 1.0f, 0.0f}}});
    b.State("JumpDown", 1.0f).Event(0.2f, "OnGoingDown").Event(0.9f, "OnJumpedDown");
    for (const char* from : {"Idle", "Run"}) b.Transition(from, "Climb").When("Climb").Duration(kBlend);
    b.Transition("Climb", "JumpDown").WhenNot("Climb").Duration(kBlend);
    b.Transition("JumpDown", "Idle").ExitTime(1.0f);

    // Throwing food or seed goes on while the bucket or the seed bag is out (each throw is a clip event);
    // putting the tool away resets the animator.
    b.State("Feeding", 1.0f).Loop().Event(0.5f, "OnFeedingAnimTrigger");
    b.AnyState("Feeding").When("Feeding").Duration(kBlend);
    // One-shot moves from any pose.
    b.State("Harvesting", 1.0f).Event(0.4f, "OnHarvestTrailTrigger");
    b.State("Poking", 0.8f);
    b.State("ShakingShaker", 1.5f);
    b.State("RageMode", 2.0f).Event(1.0f, "OnRageModeAnimationEnded");
    for (const char* move : {"Harvesting", "Poking", "ShakingShaker", "RageMode"}) {
        b.AnyState(move).When(move).Duration(kBlend);
        b.Transition(move, "Idle").ExitTime(1.0f).Duration(kBlend);
    }

    // The scooter and the boat ride.
    b.State("ScooterHoldStart", 0.4f);
    b.State("ScooterHold", 1.0f).Loop();
    b.AnyState("ScooterHoldStart").When("ScooterHoldStart").Duration(0.05f);
    b.Transition("ScooterHoldStart", "ScooterHold").ExitTime(1.0f);
    b.Transition("ScooterHold", "Idle").WhenNot("ScooterHold").Duration(kBlend);
    b.State("BoatDrive", 1.0f).Loop();
    b.AnyState("BoatDrive").When("BoatDrive").Duration(kBlend);
    b.Transition("BoatDrive", "Idle").WhenNot("BoatDrive").Duration(kBlend);

    // Back to standing from anything.
    b.AnyState("Idle").When("Reset").Duration(kBlend);
    b.DefaultState("Idle");
    return b.Build();
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> AvatarAnimatorController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = Build();
    return controller;
}

}  // namespace content
