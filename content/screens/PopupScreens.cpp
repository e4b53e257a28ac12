#include "content/screens/PopupScreens.h"

#include <string>

#include "content/screens/CoinPopupScreens.h"
#include "content/world/WorldLayers.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/navigation/PopupManager.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/assets/Nationality.h"
#include "game/core/assets/ProfileController.h"
#include "game/core/debug/DebugOptions.h"
#include "game/core/flow/GameController.h"
#include "game/screens/guidance/ProteinPowderController.h"
#include "game/screens/guidance/ProteinPowderPanel.h"
#include "game/screens/hud/MovingCoinAnimator.h"
#include "game/screens/screens/FinishPopup.h"
#include "game/screens/screens/GameOverPanel.h"
#include "game/screens/screens/LanguagePopup.h"
#include "game/screens/screens/LanguageSelectionButtonElement.h"
#include "game/screens/screens/SettingsPopup.h"

namespace content {

namespace {

// The privacy-policy page the settings popup opens.
constexpr const char* kPolicyUrl = "https://privacy.tondera.example/";
// The level-end panel's energy icons, and where they fly: the energy counter's corner of the screen.
constexpr int kGameOverIconCount = 8;
constexpr engine::Vector2 kEnergyTargetPosition{-380.0f, 860.0f};
// The break's close-up camera sits in front of the avatar; the animals around it are hidden meanwhile.
constexpr engine::Vector3 kCloseUpOffset{0.0f, 2.0f, 3.5f};
// One language button per country, its index the country's own number.
constexpr int kLanguageCount = static_cast<int>(game::Nationality::UnitedStates) + 1;
// Where the selection marker sits on a language button.
constexpr engine::Vector2 kMarkerOffset{60.0f, 60.0f};

engine::SceneObject& AddObject(const std::string& name, engine::Transform& parent) {
    return engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent);
}

engine::Button& AddButton(const std::string& name, engine::Transform& parent) {
    engine::SceneObject& object = AddObject(name, parent);
    object.AddComponent<engine::Image>();
    return object.AddComponent<engine::Button>();
}

template <class View>
View& AddPopup(ZantraNavigation::PopupManager& popups, engine::Transform& root, const std::string& type) {
    engine::SceneObject& object = AddObject(type, root);
    object.SetActive(false);
    View& view = object.AddComponent<View>();
    view.SetContentType(type);
    view.SetCloseButton(&AddButton("CloseButton", object.GetTransform()));
    popups.AddDefinition(type, &view);
    return view;
}

game::SettingsPopup& AddSettingsPopup(ZantraNavigation::PopupManager& popups, engine::Transform& root) {
    auto& settings = AddPopup<game::SettingsPopup>(popups, root, game::GameContentTypes::SettingsPopup);
    engine::Transform& body = settings.GetTransform();
    settings.SetBtnVibrationOn(&AddButton("VibrationOn", body));
    settings.SetBtnVibrationOff(&AddButton("VibrationOff", body));

    engine::SceneObject& links = AddObject("Links", body);
    links.AddComponent<engine::VerticalLayoutGroup>().SetSpacing(20.0f);
    engine::Button& privacy = AddButton("Privacy", links.GetTransform());
    auto& privacyLayout = privacy.Object().AddComponent<engine::LayoutElement>();
    privacyLayout.SetPreferredWidth(150.0f);
    privacyLayout.SetPreferredHeight(60.0f);
    auto& label = AddObject("Label", privacy.GetTransform()).AddComponent<engine::Text>();
    label.SetText("Privacy");
    label.SetEnableAutoSizing(true);
    settings.SetBtnPrivacy(&privacy);
    settings.SetBtnLanguages(&AddButton("Languages", links.GetTransform()));
    return settings;
}

game::LanguagePopup& AddLanguagePopup(ZantraNavigation::PopupManager& popups, engine::Transform& root) {
    auto& languages = AddPopup<game::LanguagePopup>(popups, root, game::GameContentTypes::LanguagesPopup);
    engine::Transform& body = languages.GetTransform();
    languages.SetDefaultLanguageFrameSprite(engine::Sprite::Create("LanguageFrame", {120.0f, 120.0f}));
    languages.SetSelectedLanguageFrameSprite(
        engine::Sprite::Create("LanguageFrameSelected", {120.0f, 120.0f}));
    engine::SceneObject& grid = AddObject("Languages", body);
    for (int index = 0; index < kLanguageCount; ++index) {
        engine::Button& button = AddButton("Language" + std::to_string(index), grid.GetTransform());
        auto& element = button.Object().AddComponent<game::LanguageSelectionButtonElement>();
        element.SetLanguageIndex(index);
        element.SetNationality(static_cast<game::Nationality>(index));
        languages.LanguageButtons().emplace_back(&element);
    }
    engine::SceneObject& marker = AddObject("SelectedLanguageIcon", body);
    marker.AddComponent<engine::Image>();
    marker.SetActive(false);
    languages.SetSelectedLanguageIcon(&marker);
    languages.SetSelectedLanguageIconDisplayOffset(kMarkerOffset);
    return languages;
}

game::FinishPopup& AddFinishPopup(ZantraNavigation::PopupManager& popups, engine::Transform& root) {
    auto& finish = AddPopup<game::FinishPopup>(popups, root, game::GameContentTypes::FinishPopup);
    AddButton("ContinueToJourney", finish.GetTransform())
        .OnClick()
        .AddListener(&finish, &game::FinishPopup::OnContinueToJourneyButtonClicked);
    return finish;
}

}  // namespace

GameOverParts DressGameOverPanel(game::GameOverPanel& panel) {
    GameOverParts parts;
    engine::Transform& body = panel.GetTransform();
    parts.Victory = &AddObject("VictoryContainer", body);
    parts.Defeat = &AddObject("DefeatContainer", body);
    panel.SetVictoryContainer(parts.Victory);
    panel.SetDefeatContainer(parts.Defeat);
    parts.ScoreText = &AddObject("ScoreText", body).AddComponent<engine::Text>();
    panel.SetScoreText(parts.ScoreText);

    parts.Claim = &AddButton("RegularClaimButton", body);
    parts.Claim->OnClick().AddListener(&panel, &game::GameOverPanel::OnRegularClaimButtonClicked);
    panel.SetRegularClaimButton(parts.Claim);
    parts.Retry = &AddButton("RegularRetryButton", body);
    parts.Retry->OnClick().AddListener(&panel, &game::GameOverPanel::OnRegularRetryButtonClicked);
    panel.SetRegularRetryButton(parts.Retry);

    engine::SceneObject& coins = AddObject("MovingCoin", body);
    auto& animator = coins.AddComponent<game::MovingCoinAnimator>();
    for (int i = 0; i < kGameOverIconCount; ++i) {
        engine::SceneObject& icon = AddObject("Energy" + std::to_string(i), coins.GetTransform());
        icon.AddComponent<engine::Image>();
        animator._coins.emplace_back(&icon);
    }
    engine::SceneObject& target = AddObject("EnergyTarget", body);
    auto& targetRect = static_cast<engine::RectTransform&>(target.GetTransform());
    targetRect.SetAnchoredPosition(kEnergyTargetPosition);
    animator.SetTargetPosition(&target.GetTransform());
    panel.SetMovingCoin(&animator);
    parts.IconCount = kGameOverIconCount;
    return parts;
}

game::ProteinPowderPanel& AddProteinPowderPanel(ZantraNavigation::PanelManager& panels,
                                                engine::Transform& root) {
    engine::SceneObject& object = AddObject(game::GameContentTypes::ProteinPowderPanel, root);
    object.SetActive(false);
    auto& panel = object.AddComponent<game::ProteinPowderPanel>();
    panel.SetContentType(game::GameContentTypes::ProteinPowderPanel);
    panel.SetTriggerButton(&AddButton("TriggerButton", object.GetTransform()));
    panel.SetBeStrongerButton(&AddButton("BeStrongerButton", object.GetTransform()));
    panels.AddDefinition(game::GameContentTypes::ProteinPowderPanel, &panel);
    return panel;
}

game::ProteinPowderController& AddProteinPowderBreak(ZantraNavigation::PanelManager& panels,
                                                     engine::Transform& root) {
    AddProteinPowderPanel(panels, root);
    engine::SceneObject& closeUp = engine::SceneObject::Create("ProteinPowderCloseUp");
    auto& camera = closeUp.AddComponent<engine::VirtualCamera>();
    camera.FollowOffset = kCloseUpOffset;
    closeUp.SetActive(false);
    auto& pacing =
        engine::SceneObject::Create("ProteinPowderController").AddComponent<game::ProteinPowderController>();
    pacing._virtualCamera = engine::Ref<engine::VirtualCamera>(&camera);
    pacing._layersToBeIgnored = 1 << WorldLayers::Animal;
    pacing._shakerTextures = {"ShakerVanilla", "ShakerChocolate", "ShakerStrawberry"};
#if TONDERA_DEBUG_OPTIONS_ENABLED
    // The tester's console reaches the scene's pacing and the chosen country through these; a release
    // build has neither the console nor the hooks.
    game::DebugOptions::SetHooks(
        {[] {
             if (auto* found = engine::SceneObject::FindObjectOfType<game::ProteinPowderController>())
                 found->TryOpenProteinPowderPanel();
         },
         [] {
             game::GameController* game = game::GameController::Instance();
             return game ? game->Nationality() : game::Nationality{};
         },
         [](game::Nationality nationality) {
             if (game::GameController* game = game::GameController::Instance())
                 game->SetNationality(nationality);
         }});
#endif
    return pacing;
}

PopupScreens BuildPopupScreens(ZantraNavigation::PopupManager& popups, engine::Transform& root) {
    PopupScreens screens;
    screens.Settings = &AddSettingsPopup(popups, root);
    screens.Languages = &AddLanguagePopup(popups, root);
    screens.Finish = &AddFinishPopup(popups, root);
    BuildRandomCoinPopup(popups, root);
    screens.Rewards = BuildRewardPopups(popups, root);
    engine::SceneObject::Create("ProfileController")
        .AddComponent<game::ProfileController>()
        .SetPolicyUrl(kPolicyUrl);
    return screens;
}

}  // namespace content
