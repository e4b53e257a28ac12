/*
 * Covers reading the stored session queue from the preferences and the event that announces
 * changed player data. A missing entry gives an empty queue, a good one is parsed, and a damaged
 * one raises. The event is shared process state, so its listeners last until the engine's state is
 * reset.
 */
#include <gtest/gtest.h>

#include "backend/reporting/ZanGmSessionReporting.h"
#include "engine/json/JsonUtility.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace ZantraGM;

class ZanGmSessionReportingTest : public testsupport::EngineTest {};

TEST_F(ZanGmSessionReportingTest, NoStoredQueueReadsAsAnEmptyOne) {
    const auto queue = ZanGmSessionReporting::GetSentSessionDataContainer();
    EXPECT_TRUE(queue.SentSessionDataCollectionByMediationType().empty());
    EXPECT_EQ(queue.GetFirstOrDefaultMediationType(), MediationType::Max);
}

TEST_F(ZanGmSessionReportingTest, ReadsTheStoredQueue) {
    engine::Prefs::SetString(
        "gmSentSessionData",
        R"({"SentSessionDataCollectionByMediationType":{"Max":{"SentImpressionDataList":[{"k":"42_1000","d":30,"i":"{}","r":"[1]","c":3}]}}})");
    const auto queue = ZanGmSessionReporting::GetSentSessionDataContainer();
    const auto list = queue.GetSentSessionDataCollectionByMediationType(MediationType::Max);
    ASSERT_EQ(list->size(), 1u);
    // The delta is a text that happens to contain JSON; it comes back as written, not parsed.
    EXPECT_EQ((*list)[0].r, std::optional<std::string>("[1]"));
    EXPECT_EQ((*list)[0].c, 3u);
}

TEST_F(ZanGmSessionReportingTest, AnUnreadableStoredQueueRaisesToTheCaller) {
    // The text breaks off inside the map. The error reaches the caller, so an unreadable queue is
    // not mistaken for an empty one.
    engine::Prefs::SetString("gmSentSessionData", "{\"SentSessionDataCollectionByMediationType\":{\"Max\":");
    EXPECT_THROW(ZanGmSessionReporting::GetSentSessionDataContainer(), engine::JsonFormError);
}

TEST_F(ZanGmSessionReportingTest, PlayerDataIsDirtyReachesItsListenersUntilReset) {
    int raised = 0;
    const auto handler = engine::Delegate<>::Wrap([&] { ++raised; });
    ZanGmSessionReporting::PlayerDataIsDirty().Subscribe(handler);
    ZanGmSessionReporting::PlayerDataIsDirty().Raise();
    EXPECT_EQ(raised, 1);
    // The reset drops the subscription although handler is still in scope, so the second raise
    // finds no listener and the count stays 1.
    engine::Engine::ResetProcessState();
    ZanGmSessionReporting::PlayerDataIsDirty().Raise();
    EXPECT_EQ(raised, 1);
}

}  // namespace
