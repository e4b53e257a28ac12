#include "content/screens/PopupScreens.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "foundation/navigation/PopupManager.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/assets/ProfileController.h"
#include "game/screens/screens/FinishPopup.h"
#include "game/screens/screens/SettingsPopup.h"

namespace content {

namespace {

// The privacy-policy page the settings popup opens.
constexpr const char* kPolicyUrl = "https://privacy.tondera.example/";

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

game::FinishPopup& AddFinishPopup(ZantraNavigation::PopupManager& popups, engine::Transform& root) {
    auto& finish = AddPopup<game::FinishPopup>(popups, root, game::GameContentTypes::FinishPopup);
    AddButton("ContinueToJourney", finish.GetTransform())
        .OnClick()
        .AddListener(&finish, &game::FinishPopup::OnContinueToJourneyButtonClicked);
    return finish;
}

}  // namespace

PopupScreens BuildPopupScreens(ZantraNavigation::PopupManager& popups, engine::Transform& root) {
    PopupScreens screens;
    screens.Settings = &AddSettingsPopup(popups, root);
    screens.Finish = &AddFinishPopup(popups, root);
    engine::SceneObject::Create("ProfileController")
        .AddComponent<game::ProfileController>()
        .SetPolicyUrl(kPolicyUrl);
    return screens;
}

}  // namespace content
