#include "content/Content.h"

#include "ads/rateus/ZanRateUsController.h"
#include "ads/social/ZanFacebookController.h"
#include "ads/ui/AdUiController.h"
#include "ads/ui/CommonUiController.h"
#include "backend/identity/ZanGmIDFAController.h"
#include "content/boot/BootScene.h"
#include "content/flow/Languages.h"
#include "content/flow/Levels.h"
#include "content/flow/Terms.h"
#include "content/world/WorldBuilder.h"
#include "engine/core/Application.h"

namespace content {

namespace {

void RegisterServices() {
    engine::Application::SetIdentifier(ApplicationIdentifier);
    engine::Application::SetVersion(ApplicationVersion);

    // The services' start-up hooks: the interface controllers subscribe before the first scene loads, the
    // tracking controller, the store-review prompt and the social SDK start after it.
    ZantraAds::CommonUiController::RegisterInitialization();
    ZantraAds::AdUiController::RegisterInitialization();
    ZantraGM::ZanGmIDFAController::RegisterInitialization();
    ZantraAds::ZanRateUsController::RegisterInitializer();
    ZantraAds::ZanFacebookController::RegisterInitialization();

    RegisterLanguages();
    RegisterTerms();
    RegisterLevels();
    RegisterBootScene();
}

}  // namespace

// The map first: a map that cannot make a world stops the start before anything else is registered.
void RegisterContent() {
    RegisterMainScene();
    RegisterServices();
}

void RegisterContent(const std::filesystem::path& mapFile) {
    RegisterMainScene(mapFile);
    RegisterServices();
}

}  // namespace content
