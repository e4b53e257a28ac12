#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "platform/network/Reachability.h"
#include "tests/support/EngineFixture.h"

namespace {

class ContentTest : public testsupport::EngineTest {};

// Offline, the shipped content boots into the main scene and runs a minute of frames with its services'
// start-up hooks, and nothing in it logs an error or an exception.
TEST_F(ContentTest, BootSceneRunsCleanly) {
    platform::DefaultReachability::Instance().Script(platform::NetworkReachability::None);
    content::RegisterContent();
    engine::Engine::Boot(content::BootScene);
    RunFor(60.0);
    engine::Engine::Quit();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "V118Scene");
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error), 0u);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Exception), 0u);
    for (const auto& e : engine::Log::Entries())
        if (e.Type == engine::LogType::Error || e.Type == engine::LogType::Exception)
            ADD_FAILURE() << e.Message;
}

// The engine knows no game: the content names it, again after every reset.
TEST_F(ContentTest, RegisteringTheContentGivesTheEngineTheGamesIdentifier) {
    EXPECT_EQ(engine::Application::Identifier(), "");
    content::RegisterContent();
    EXPECT_EQ(engine::Application::Identifier(), content::ApplicationIdentifier);
    engine::Engine::ResetProcessState();
    EXPECT_EQ(engine::Application::Identifier(), "");
}

}  // namespace
