/*
 * Turns the live scene into a sorted list of the buttons a tap would reach, each tagged with the
 * part of the screen it belongs to. Survey works at two rates: now and then it searches the scene
 * and has Place classify what it finds, while each call filters that cached list by what can be
 * tapped at this moment. Targets, TopLayer and the two shown flags report the last Survey, so they
 * say nothing before the first one and age as the scene moves on. FreePoint uses none of that
 * state and asks the event system directly.
 */
#include "app/run/AutoplayScreen.h"

#include "app/run/TouchFeeder.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "foundation/navigation/OverlayView.h"
#include "foundation/navigation/PanelView.h"
#include "foundation/navigation/PopupView.h"
#include "game/screens/cards/AnimalFarmerElement.h"
#include "game/screens/cards/CapacityContainer.h"
#include "game/screens/cards/NPCInteractionUIElement.h"
#include "game/screens/cards/ScooterContainerElement.h"
#include "game/screens/cards/UpgradeContainer.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/hud/MiniGameBar.h"
#include "game/screens/hud/MiniGameStartUIElement.h"

namespace app {

namespace {

// Buttons come and go with cards and popups; the scene is searched for them again this often (in surveys),
// which is about as long as a player takes to notice something new.
constexpr int kSurveysPerFind = 8;

// Matches anywhere in the name and ignores case, so "PopupCloseBtn" and "NoThanks" both count.
bool NameCloses(const std::string& name) {
    std::string lower(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a signed char holds for bytes outside ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("close") != std::string::npos || lower.find("nothanks") != std::string::npos ||
           lower.find("no thanks") != std::string::npos;
}

bool Shown(const engine::Ref<engine::SceneObject>& object) {
    const engine::SceneObject* o = object.Get();
    return o && o->ActiveInHierarchy();
}

}  // namespace

// The innermost screen element above the button decides where it belongs.
AutoplayScreen::Found AutoplayScreen::Place(engine::Button& button) {
    Found p;
    p.Button = engine::Ref<engine::Button>(&button);
    bool placed = false;
    bool exits = false;
    // Owner is overwritten at each step up, so it ends as the element that decided the layer. If
    // nothing on the way matches, it ends as the root object and Where keeps its default, Hud.
    for (engine::SceneObject* o = &button.Object(); o && !placed; o = o->Parent()) {
        p.Owner = engine::Ref<engine::SceneObject>(o);
        // Tested before the layer checks, so that the component still counts when it sits on the
        // deciding element itself; anything higher up is not looked at.
        if (o->GetComponent<ZantraAds::RewardedButtonBehaviour>()) p.Rewarded = true;
        if (auto* start = o->GetComponent<game::MiniGameStartUIElement>()) {
            p.Where = Layer::StartPanel;
            p.StartsActivity = start->_interactionButton.Get() == &button;
            placed = true;
        } else if (auto* bar = o->GetComponent<game::MiniGameBar>()) {
            p.Where = Layer::ActivityBar;
            exits = bar->Exit() == &button;
            placed = true;
        } else if (o->GetComponent<game::CapacityContainer>() || o->GetComponent<game::UpgradeContainer>() ||
                   o->GetComponent<game::ScooterContainerElement>() ||
                   o->GetComponent<game::AnimalFarmerElement>() ||
                   o->GetComponent<game::NPCInteractionUIElement>()) {
            p.Where = Layer::Card;
            placed = true;
        } else if (o->GetComponent<ZantraNavigation::OverlayView>()) {
            p.Where = Layer::Overlay;
            placed = true;
        } else if (auto* popup = o->GetComponent<ZantraNavigation::PopupView>()) {
            p.Where = Layer::Popup;
            exits = popup->CloseButton() == &button;
            placed = true;
        } else if (o->GetComponent<game::InGamePanel>()) {
            // Tested ahead of PanelView, so an object that answers to both lands in Hud and not in
            // Panel.
            p.Where = Layer::Hud;
            placed = true;
        } else if (o->GetComponent<ZantraNavigation::PanelView>()) {
            p.Where = Layer::Panel;
            placed = true;
        } else if (auto* canvas = o->GetComponent<engine::Canvas>();
                   canvas && canvas->GetRenderMode() == engine::RenderMode::WorldSpace) {
            p.Where = Layer::World;
            placed = true;
        }
    }
    // The name is the fallback for elements that are not asked for their exit button above, such
    // as cards and panels.
    p.Closes = exits || NameCloses(button.Object().Name());
    return p;
}

void AutoplayScreen::Survey() {
    // The counter starts at 0, so the first call searches, the next seven reuse the cache and the
    // ninth searches again. A button created in between can therefore be missed for up to seven
    // surveys.
    if (surveysSinceFind_ == 0) {
        buttons_.clear();
        for (engine::Button* button : engine::SceneObject::FindObjectsOfType<engine::Button>()) {
            Found found = Place(*button);
            // A sign in the world would need the camera's projection and offers adverts only.
            if (found.Where != Layer::World) buttons_.push_back(std::move(found));
        }
        // The start panels belong to the in-game panel and stay: searched for again only when one went.
        if (startPanels_.empty() ||
            std::any_of(startPanels_.begin(), startPanels_.end(), [](const auto& start) { return !start; })) {
            startPanels_.clear();
            for (game::MiniGameStartUIElement* start :
                 engine::SceneObject::FindObjectsOfType<game::MiniGameStartUIElement>(
                     /*includeInactive=*/true))
                startPanels_.emplace_back(start);
        }
    }
    surveysSinceFind_ = (surveysSinceFind_ + 1) % kSurveysPerFind;

    targets_.clear();
    startPanelShown_ = false;
    activityBarShown_ = false;
    for (const Found& p : buttons_) {
        engine::Button* button = p.Button.Get();
        // The cache can outlive its buttons, so a reference may be empty here until the next
        // search.
        if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) continue;
        auto* rect = dynamic_cast<engine::RectTransform*>(&button->GetTransform());
        if (!rect) continue;
        engine::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        const engine::Vector2 centre{(corners[0].x + corners[2].x) * 0.5f,
                                     (corners[0].y + corners[2].y) * 0.5f};
        // A button covered at its centre by something else is dropped, because the tap would land
        // on that instead.
        if (TouchFeeder::ClickTarget(centre) != &button->Object()) continue;
        // The values follow the declaration order of Target, where Closes precedes StartsActivity;
        // Found declares them the other way round. Both are bool, so a swap would compile without
        // complaint.
        targets_.push_back({p.Button, p.Owner, centre, p.Where, p.Rewarded, p.Closes, p.StartsActivity});
    }
    // Topmost first, then from the top of the screen down and left to right, so that the choice among
    // equals never depends on the order the scene keeps its objects in.
    std::stable_sort(targets_.begin(), targets_.end(), [](const Target& a, const Target& b) {
        // Compares the enumerators' values, so reordering Layer changes which buttons come first
        // and what TopLayer returns.
        if (a.Where != b.Where) return a.Where < b.Where;
        if (a.At.y != b.At.y) return a.At.y > b.At.y;
        return a.At.x < b.At.x;
    });

    // The flags come from the elements' own visibility rather than from targets_, so a bar whose
    // buttons lie under a popup still counts. Without an active in-game panel both stay false.
    if (game::InGamePanel* panel = game::InGamePanel::ActivePanel()) {
        if (game::MiniGameBar* bar = panel->MiniGameBar())
            activityBarShown_ = bar->Object().ActiveInHierarchy();
        for (const engine::Ref<game::MiniGameStartUIElement>& start : startPanels_)
            if (start) startPanelShown_ = startPanelShown_ || Shown(start->_container);
    }
}

std::optional<AutoplayScreen::Layer> AutoplayScreen::TopLayer() const {
    if (targets_.empty()) return std::nullopt;
    // Relies on the sort in Survey, which puts the lowest Layer value at the front.
    return targets_.front().Where;
}

std::optional<engine::Vector2> AutoplayScreen::FreePoint() {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    // Where a thumb rests on a phone held upright: the lower middle first.
    static constexpr float kCandidates[][2] = {{0.5f, 0.3f}, {0.5f, 0.45f}, {0.3f, 0.3f},
                                               {0.7f, 0.3f}, {0.5f, 0.6f},  {0.5f, 0.15f}};
    // The order of the table is the preference, and the first uncovered point wins. On a 1080 by
    // 1920 screen the first try is (540, 576).
    for (const auto& c : kCandidates) {
        const engine::Vector2 point{w * c[0], h * c[1]};
        if (!engine::EventSystem::IsPointerOverUI(point)) return point;
    }
    return std::nullopt;
}

}  // namespace app
