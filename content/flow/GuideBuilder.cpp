#include "content/flow/GuideBuilder.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

#include "content/screens/UiRect.h"
#include "content/world/WorldBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/rendering/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/PanelManager.h"
#include "game/core/plots/GridController.h"
#include "game/screens/cards/CapacityContainer.h"
#include "game/screens/cards/UpgradeContainer.h"
#include "game/screens/cards/UpgradeContainerElement.h"
#include "game/screens/guidance/DragInfinityTutorial.h"
#include "game/screens/guidance/DragInfinityWithoutTextTutorial.h"
#include "game/screens/guidance/DragTutorial.h"
#include "game/screens/guidance/Navigation3DBehaviour.h"
#include "game/screens/guidance/NavigationController.h"
#include "game/screens/guidance/TapToTutorial.h"
#include "game/screens/guidance/TapTutorial.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/screens/guidance/UINavigationTutorialController.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/screens/CrossfadeBehaviour.h"

namespace content {

namespace {

// Where the hand rests on the screen (1080 x 1920) and how large it is.
constexpr engine::Vector2 kHandRest{0.0f, -300.0f};
constexpr engine::Vector2 kHandSize{160.0f, 160.0f};
// The loop the hand follows: a figure of eight lying on its side, drawn through this many points.
constexpr int kLoopPoints = 16;
constexpr float kLoopWidth = 260.0f;
constexpr float kLoopHeight = 120.0f;

// A view: hidden until it plays, with its hand (which takes no touch) and its text.
template <class View>
View& AddView(const std::string& name, engine::Transform& canvas) {
    engine::SceneObject& object = AddUiRect(name, canvas, {}, {1080.0f, 1920.0f});
    View& view = object.AddComponent<View>();
    engine::SceneObject& hand = AddUiRect("Hand", object.GetTransform(), kHandRest, kHandSize);
    hand.AddComponent<engine::Image>().SetRaycastTarget(false);
    view.HandImage = &static_cast<engine::RectTransform&>(hand.GetTransform());
    engine::Text& text =
        AddUiRect("Text", object.GetTransform(), {0.0f, kHandRest.y - 180.0f}, {800.0f, 100.0f})
            .AddComponent<engine::Text>();
    text.SetRaycastTarget(false);
    view.Text = &text;
    object.SetActive(false);
    return view;
}

// The loop's points around the hand's resting place, in child order.
template <class View>
void AddLoop(View& view) {
    engine::SceneObject& path = AddUiRect("Path", view.GetTransform(), kHandRest);
    for (int i = 0; i < kLoopPoints; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kLoopPoints;
        AddUiRect("Point" + std::to_string(i), path.GetTransform(),
                  {kLoopWidth * std::sin(angle), kLoopHeight * std::sin(2.0f * angle)});
    }
    view.PathParent = &path.GetTransform();
}

void AddTutorialViews(game::TutorialController& tutorials, engine::Transform& canvas,
                      const game::CrossfadeBehaviour* crossfade) {
    using game::TutorialType;
    auto& table = tutorials._tutorialDictionary;
    table.Add(TutorialType::Tap, &AddView<game::TapTutorial>("TapTutorial", canvas));
    table.Add(TutorialType::Drag, &AddView<game::DragTutorial>("DragTutorial", canvas));
    auto& loop = AddView<game::DragInfinityTutorial>("DragInfinityTutorial", canvas);
    AddLoop(loop);
    table.Add(TutorialType::DragInifinity, &loop);
    auto& quietLoop =
        AddView<game::DragInfinityWithoutTextTutorial>("DragInfinityWithoutTextTutorial", canvas);
    AddLoop(quietLoop);
    table.Add(TutorialType::DragInfinityWithoutText, &quietLoop);
    table.Add(TutorialType::TapTo, &AddView<game::TapToTutorial>("TapToTutorial", canvas));
    // Under the crossfade, which hides everything while the world is built: the first hint plays while the
    // level is still being set up.
    if (crossfade) crossfade->GetTransform().SetAsLastSibling();
}

engine::Button* PaidButton(const engine::Ref<engine::SceneObject>& container) {
    const engine::SceneObject* variant = container.Get();
    engine::Transform* button = variant ? variant->GetTransform().Find("Button") : nullptr;
    return button ? button->Object().GetComponent<engine::Button>() : nullptr;
}

void FillButtonTable(game::UINavigationTutorialController& hints, const GameScreens& screens) {
    using game::UITutorialType;
    auto& table = hints._uiTransformByIds;
    const auto add = [&table](UITutorialType id, engine::Button* button) {
        if (button) table.Add(id, button);
    };
    add(UITutorialType::MinigameButton, screens.Hud.StartButton);
    add(UITutorialType::MinigameRewardedButton, screens.Hud.RewardedStartButton);
    if (const game::CapacityContainer* card =
            screens.InGame ? screens.InGame->_energyCapacityContainer.Get() : nullptr) {
        add(UITutorialType::EnergyCapacityUpgrade, PaidButton(card->_energyCapacityPositiveContainer));
        add(UITutorialType::CalorieCapacityUpgrade, PaidButton(card->_calorieCapacityPositiveContainer));
    }
    // The upgrade card's worker rows, top to bottom.
    if (const game::UpgradeContainer* card =
            screens.InGame ? screens.InGame->_upgradeContainer.Get() : nullptr) {
        const auto& rows = card->_upgradeContainers;
        for (std::size_t i = 0; i < rows.size() && i < 3; ++i)
            if (const game::UpgradeContainerElement* row = rows[i].Get())
                add(static_cast<UITutorialType>(static_cast<int>(UITutorialType::Worker1Upgrade) +
                                                static_cast<int>(i)),
                    row->_button.Get());
    }
}

game::Navigation3DBehaviour& AddArrow() {
    engine::SceneObject& root = engine::SceneObject::Create("NavigationArrow");
    engine::SceneObject& model = engine::SceneObject::Create("Arrow", &root.GetTransform());
    model.AddComponent<engine::MeshRenderer>();
    auto& arrow = root.AddComponent<game::Navigation3DBehaviour>();
    arrow._arrowTransform = &model.GetTransform();
    // Shown by the controller once its strategy has a goal.
    root.SetActive(false);
    return arrow;
}

}  // namespace

Guide BuildGuide(World& world) {
    Guide guide;
    guide.Arrow = &AddArrow();
    guide.Navigation =
        &engine::SceneObject::Create("NavigationController").AddComponent<game::NavigationController>();
    guide.Navigation->_navigation3DBehaviour = guide.Arrow;
    guide.Navigation->_gridController = world.Grids;
    // The plot manager's lists of goals and earning spots come with the scene: no code of the game collects
    // them, so they are taken here, from the markers the plots carry.
    if (game::GridController* grids = world.Grids) {
        grids->GetNavTutorialSources();
        grids->GetNavTutorialTargets();
    }

    guide.Tutorials =
        &engine::SceneObject::Create("TutorialController").AddComponent<game::TutorialController>();
    guide.UiTutorials = &engine::SceneObject::Create("UINavigationTutorialController")
                             .AddComponent<game::UINavigationTutorialController>();
    // The views draw over the panels and popups: the canvas is the panels' parent.
    if (ZantraNavigation::PanelManager* panels = world.Screens.Panels)
        if (engine::Transform* canvas = panels->GetTransform().Parent())
            AddTutorialViews(*guide.Tutorials, *canvas, world.Screens.Crossfade);
    FillButtonTable(*guide.UiTutorials, world.Screens);
    return guide;
}

}  // namespace content
