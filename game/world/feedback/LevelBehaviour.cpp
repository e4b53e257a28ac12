/*
 * Relays a level's start and end through two static events shared by all level objects, so a
 * listener can subscribe without holding the level itself.
 */
#include "game/world/feedback/LevelBehaviour.h"

#include "engine/core/ProcessState.h"
#include "engine/rendering/RenderSettings.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/world/feedback/ConfettiBehaviour.h"

namespace game {

namespace {

struct LevelEvents {
    engine::Event<> started;
    engine::Event<bool> completed;
};

LevelEvents& Events() {
    static engine::ProcessLocal<LevelEvents> events;
    return *events;
}

}  // namespace

engine::Event<>& LevelBehaviour::Started() {
    return Events().started;
}
engine::Event<bool>& LevelBehaviour::Completed() {
    return Events().completed;
}

void LevelBehaviour::Initialize(std::function<void()> onInitialized) {
    Started().Raise();
    if (SkyMaterial) engine::RenderSettings::SetSkybox(SkyMaterial);
    if (onInitialized) onInitialized();
}

void LevelBehaviour::Complete(bool isSuccess, float delayTime) {
    if (isSuccess) ConfettiBehaviour::Launch();
    // The callback captures only the flag, not the level, so raising Completed does not depend on
    // the level object still being there when the delay ends.
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(delayTime,
                                                           [isSuccess] { Completed().Raise(isSuccess); });
}

}  // namespace game
