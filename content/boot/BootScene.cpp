/*
 * Registers the boot scene with the advert settings it relies on, and builds the scene's objects.
 * Registration only stores a builder under the scene's name; the objects come into being when the
 * scene is loaded. The builder goes from the backend through the advert and tracking services and
 * the interface to the scene controller.
 */
#include "content/boot/BootScene.h"

#include <memory>

#include "ads/analytics/ZanAnalyticsController.h"
#include "ads/attribution/ZanGMAppsFlyerController.h"
#include "ads/controller/ZanAdController.h"
#include "ads/engine/ZanAd.h"
#include "ads/settings/ZantraAdSettings.h"
#include "backend/client/ZanGmController.h"
#include "backend/identity/GameSettings.h"
#include "content/Content.h"
#include "content/boot/BackendSettings.h"
#include "content/screens/AdScreens.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/navigation/Nav.h"
#include "game/core/flow/SceneController.h"

namespace content {

void RegisterAdSettings() {
    engine::Resources::Register<ZantraAds::ZantraAdSettings>("ZantraAdSettings", [] {
        auto settings = ZantraAds::ZantraAdSettings::CreateDefault();
        ZantraAds::ZantraAdApplicationSettings application(ApplicationIdentifier);
        // The ad units go in by position: banner, interstitial, rewarded. The platform is set
        // separately on the next line.
        ZantraAds::ZantraAdPlatformSettings android("tondera-android-banner", "tondera-android-interstitial",
                                                    "tondera-android-rewarded");
        android.Platform = ZantraAds::ZantraAdPlatform::Android;
        ZantraAds::ZantraAdPlatformSettings ios("tondera-ios-banner", "tondera-ios-interstitial",
                                                "tondera-ios-rewarded");
        ios.Platform = ZantraAds::ZantraAdPlatform::IOS;
        // The list takes copies of both entries, and the push below copies the application, so
        // each must be complete before it is handed on.
        application.Platforms = {android, ios};
        settings->Applications().push_back(application);
        return settings;
    });
}

void BuildBootScene() {
    engine::SceneObject& backendObject = engine::SceneObject::Create("ZanGmController");
    auto& backend = backendObject.AddComponent<ZantraGM::ZanGmController>();
    // The build's settings are read here, while the scene is being built, and not at registration.
    backend.SetGameId(Backend().GameId);
    backend.SetSecretKey(Backend().SecretKey);
    ZantraGM::GameSettings settings;
    // Off unless the build says otherwise, so that the gate opens without a server: remote values then
    // come from the cached settings or their defaults.
    settings.RemotePlayerDataEnabled = Backend().RemotePlayerData;
    backend.SetGameSettings(settings);

    engine::SceneObject& ads = engine::SceneObject::Create("ZanAdController");
    ads.AddComponent<ZantraAds::ZanAd>();
    ads.AddComponent<ZantraAds::ZanAdController>();
    engine::SceneObject::Create("ZanAnalyticsController").AddComponent<ZantraAds::ZanAnalyticsController>();
    engine::SceneObject::Create("ZanGMAppsFlyerController")
        .AddComponent<ZantraAds::ZanGMAppsFlyerController>();

    // The canvas object is created with a RectTransform because the advert screens and the
    // navigation are laid out beneath it.
    engine::SceneObject& ui = engine::SceneObject::CreateWith<engine::RectTransform>("BootUI");
    ui.AddComponent<engine::Canvas>();
    const AdScreens screens = BuildAdScreens(ui.GetTransform());
    auto& navigation =
        engine::SceneObject::Create("Navigation", &ui.GetTransform()).AddComponent<ZantraNavigation::Nav>();
    // The navigation works on the popup and overlay managers that BuildAdScreens made, so the
    // screens have to be built first.
    navigation.SetPopupManagerRef(screens.Popups);
    navigation.SetOverlayManagerRef(screens.Overlays);

    // Comes last, so that the backend, the adverts and the navigation already exist when the
    // component that moves on to the main scene is added.
    engine::SceneObject::Create("SceneController").AddComponent<game::SceneController>();
}

void RegisterBootScene() {
    // The settings asset is registered before the scene, so it is known by the time the scene can
    // load.
    RegisterAdSettings();
    engine::SceneManager::RegisterScene(BootScene, [](engine::Scene&) { BuildBootScene(); });
}

}  // namespace content
