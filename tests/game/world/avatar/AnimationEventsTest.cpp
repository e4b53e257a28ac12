/*
 * Checks how animation clip events, delivered to the model by name, are turned into events that
 * other code subscribes to. Most are static and share one short real-time lock that drops whatever
 * follows too closely; the feeding and harvest trail events belong to the instance and bypass it.
 * The fixture notes each event it listens to in one list, in the order raised, and the tests
 * compare that list. Time has to run between clips for the lock to open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/world/avatar/AnimationEvents.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::AnimationEvents;

class AnimationEventsTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        model = &engine::SceneObject::Create("Model");
        events = &model->AddComponent<AnimationEvents>();
        Listen(AnimationEvents::Hit(), "Hit");
        Listen(AnimationEvents::BarbellUpped(), "BarbellUpped");
        Listen(AnimationEvents::TreeHold(), "TreeHold");
        Listen(AnimationEvents::HandsDown(), "HandsDown");
        Listen(events->FeedingAnimTriggered(), "FeedingAnimTriggered");
        Listen(events->HarvestTrailTrigger(), "HarvestTrailTrigger");
    }

    // The name is copied into the delegate, since the parameter is gone by the time the event is
    // raised.
    void Listen(engine::Event<>& event, std::string name) {
        event.Subscribe(engine::Delegate<>::Wrap([this, name] { raised.push_back(name); }));
    }

    // A clip event, delivered by name as the animation data calls it.
    void Clip(const std::string& name) {
        engine::AnimationEvent clipEvent;
        clipEvent.FunctionName = name;
        EXPECT_TRUE(model->SendMessage(clipEvent)) << name;
    }

    engine::SceneObject* model = nullptr;
    AnimationEvents* events = nullptr;
    std::vector<std::string> raised;
};

// The gaps bracket the lock: 0.03 s is still inside it and 0.06 s is past it. The lock belongs to
// the component and not to one event, so a hit also blocks a barbell event.
TEST_F(AnimationEventsTest, LockedClipEventsShareOneShortLock) {
    struct Row {
        const char* name;
        const char* first;
        const char* second;
        double gap;  // seconds of real time between the two
        std::vector<std::string> expected;
    } rows[] = {
        {"different events 0.03 s apart", "OnHit", "BarbellUp", 0.03, {"Hit"}},
        {"the same event 0.06 s apart", "OnHit", "OnHit", 0.06, {"Hit", "Hit"}},
        {"the same event 0.03 s apart", "OnHit", "OnHit", 0.03, {"Hit"}},
        {"different events 0.06 s apart", "BarbellUp", "OnHandsDown", 0.06, {"BarbellUpped", "HandsDown"}},
        // Nobody listens to the shake, yet it takes the lock.
        {"an unheard event blocks the next", "OnTreeShake", "OnTreeHold", 0.02, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        raised.clear();
        Clip(row.first);
        EXPECT_TRUE(events->IsLocked());
        // Runs the gap as two equal frames, so that the time passed matches it: 0.03 s becomes two
        // frames of 0.015 s.
        RunFor(row.gap, row.gap / 2.0);
        Clip(row.second);
        EXPECT_EQ(raised, row.expected);
        // The second clip may have taken the lock anew, so it has to run out before the next row
        // begins.
        RunFor(0.1);
        EXPECT_FALSE(events->IsLocked());
    }
}

// The first half sends the instance events while a hit holds the lock. The second half sends one
// first and a hit right behind it, which would be missing if the instance event had taken the
// lock.
TEST_F(AnimationEventsTest, TheInstanceEventsIgnoreTheLockAndDoNotTakeIt) {
    Clip("OnHit");
    Clip("OnFeedingAnimTrigger");
    Clip("OnHarvestTrailTrigger");
    EXPECT_EQ(raised, (std::vector<std::string>{"Hit", "FeedingAnimTriggered", "HarvestTrailTrigger"}));
    RunFor(0.1);
    raised.clear();
    Clip("OnFeedingAnimTrigger");
    Clip("OnHit");
    EXPECT_EQ(raised, (std::vector<std::string>{"FeedingAnimTriggered", "Hit"}));
}

// The clip names must match the spelling in the animation data and often differ from the event's,
// as with BarbellUp and BarbellUpped. Each pair is tested alone, with its own counter.
TEST_F(AnimationEventsTest, EveryClipEventNameReachesItsEvent) {
    struct Row {
        const char* clip;
        engine::Event<>& (*event)();
    } rows[] = {
        {"SportStartAnimationEnd", &AnimationEvents::SportStartAnimationEnded},
        {"SportAnimationEnd", &AnimationEvents::SportAnimationEnded},
        {"SportEndAnimationEnd", &AnimationEvents::SportEndAnimationEnded},
        {"OnThatPoint", &AnimationEvents::ThatPoint},
        {"BarbellUp", &AnimationEvents::BarbellUpped},
        {"BarbellEnd", &AnimationEvents::BarbellEnded},
        {"OnHit", &AnimationEvents::Hit},
        {"OnTreeHold", &AnimationEvents::TreeHold},
        {"OnTreeShake", &AnimationEvents::TreeShake},
        {"OnWateringEnd", &AnimationEvents::WateringEnded},
        {"OnJumpedDown", &AnimationEvents::JumpedDown},
        {"OnGoingDown", &AnimationEvents::GoingDown},
        {"OnRopeJumpEnd", &AnimationEvents::RopeJumpEnd},
        {"OnHandsDown", &AnimationEvents::HandsDown},
        {"OnRageModeAnimationEnded", &AnimationEvents::RageModeAnimationEnded},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clip);
        int count = 0;
        const auto counter = engine::Delegate<>::Wrap([&count] { ++count; });
        row.event().Subscribe(counter);
        Clip(row.clip);
        EXPECT_EQ(count, 1);
        // Removes the delegate while the counter it refers to still exists.
        row.event().Unsubscribe(counter);
        // Every clip here takes the lock, so without this wait the next row's event would be
        // dropped.
        RunFor(0.1);
    }
}

TEST_F(AnimationEventsTest, ALockOutlivingItsAvatarReleasesNothing) {
    Clip("OnHit");
    engine::SceneObject::Destroy(*model);
    // Covers the moment when the lock would have opened. From here on the events pointer must not
    // be used, so only the recorded list is checked.
    RunFor(0.1);
    EXPECT_EQ(raised, std::vector<std::string>{"Hit"});
}

}  // namespace
