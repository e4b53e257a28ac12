#include "content/world/FeedbackObjects.h"

#include "content/world/WorldBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/world/avatar/Player.h"
#include "game/world/feedback/ConfettiBehaviour.h"
#include "game/world/feedback/ReceivedResourceIndicator.h"
#include "game/world/feedback/ResourceIndicator.h"
#include "game/world/feedback/TutorialReminderBehaviour.h"

namespace content {

namespace {

// Over the avatar's head, where the badges rise from.
constexpr engine::Vector3 kBadgePlace{0.0f, 2.5f, 0.0f};
// The confetti's two bursts: the left cannon at once, the right one a moment later.
constexpr float kSecondBurstDelay = 0.2f;
constexpr float kAfterConfetti = 1.0f;

// Active as made: a badge finds its text as it wakes, and the indicator writes the text before showing it.
engine::Template Badge(const char* name) {
    return engine::Template(name, [](engine::SceneObject& root) {
        engine::SceneObject::Create("Text", &root.GetTransform()).AddComponent<engine::Text>();
        root.AddComponent<game::ResourceIndicator>();
    });
}

void BuildBadges(game::Player& avatar) {
    engine::SceneObject& place = engine::SceneObject::Create("ResourceIndicators", &avatar.GetTransform());
    place.GetTransform().SetLocalPosition(kBadgePlace);
    auto& badges = place.AddComponent<game::ReceivedResourceIndicator>();
    badges._coinIndicator = Badge("CoinBadge");
    badges._energyIndicator = Badge("EnergyBadge");
}

void BuildConfetti(engine::SceneObject& camera) {
    engine::SceneObject& launcher = engine::SceneObject::Create("Confetti", &camera.GetTransform());
    auto& confetti = launcher.AddComponent<game::ConfettiBehaviour>();
    float delay = 0.0f;
    for (const char* side : {"ConfettiLeft", "ConfettiRight"}) {
        auto& burst = engine::SceneObject::Create(side, &launcher.GetTransform())
                          .AddComponent<engine::ParticleSystem>();
        burst.PlayOnAwake = false;
        burst.Looping = false;
        confetti.Batches.push_back({{engine::Ref<engine::ParticleSystem>(&burst)}, delay});
        delay = kSecondBurstDelay;
    }
    confetti.DelayAfterSequence = kAfterConfetti;
}

}  // namespace

void BuildFeedbackObjects(World& world) {
    if (game::Player* avatar = world.Avatar) {
        BuildBadges(*avatar);
        // After the farm and pen work, which it takes from its object as it wakes.
        avatar->Object().AddComponent<game::TutorialReminderBehaviour>()._tutorialType =
            game::TutorialType::DragInfinityWithoutText;
    }
    if (engine::SceneObject* camera = world.Flow.ConfettiCam) BuildConfetti(*camera);
}

}  // namespace content
