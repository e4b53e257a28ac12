/*
 * Keeps the one active goal and the completion event that all goals share, and lets each goal
 * report its completion through that event.
 */
#include "game/screens/guidance/NavigationTutorialTarget.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"

namespace game {

namespace {
// Created on first use, so it does not depend on the initialization order of other files.
engine::Ref<NavigationTutorialTarget>& ActiveTarget() {
    static engine::ProcessLocal<engine::Ref<NavigationTutorialTarget>> active;
    return *active;
}
}  // namespace

engine::Event<NavigationTutorialTarget*>& NavigationTutorialTarget::TutorialCompleted() {
    static engine::ProcessLocal<engine::Event<NavigationTutorialTarget*>> event;
    return *event;
}

NavigationTutorialTarget* NavigationTutorialTarget::ActiveTutorialTarget() {
    return ActiveTarget().Get();
}

void NavigationTutorialTarget::SetActiveTutorialTarget(NavigationTutorialTarget* target) {
    ActiveTarget() = target;
}

engine::Vector3 NavigationTutorialTarget::GetTargetPosition() const {
    return GetTransform().Position();
}

void NavigationTutorialTarget::CompleteTutorial() {
    if (Completed) return;
    // Set before the event is raised, so a handler that calls CompleteTutorial again returns at
    // once.
    Completed = true;
    TutorialCompleted().Raise(this);
}

}  // namespace game
