/*
 * Builds the two reward popups in code, as trees of scene objects, and hands the new parts to the
 * popups' own fields. BuildRewardPopups is the way in: AddRewardPopup and AddDayPopup both start
 * from AddPopup, which creates and registers the view, and then fill its body through small
 * helpers that add one named object at a time. Click listeners are bound to the popup itself, so
 * the view has to exist before its buttons. The returned struct holds plain pointers to components
 * that stay on their scene objects.
 */
#include "content/screens/RewardPopupScreens.h"

#include <string>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "content/screens/CoinPopupScreens.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/PopupManager.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/screens/hud/MovingCoinAnimator.h"
#include "game/screens/hud/MultiplyElement.h"
#include "game/screens/screens/NewInterstitialDaySystemManager.h"
#include "game/screens/screens/NewInterstitialDaySystemPopup.h"
#include "game/screens/screens/NewInterstitialPopup.h"
#include "platform/localisation/Localisation.h"

namespace content {

namespace {

// The shown choice panel's scale, and the icons that fly from it.
constexpr float kPopupScale = 1.0f;
// Each AddIcons call makes this many, so the reward popup's three animators hold 18 icons between
// them.
constexpr int kIconCount = 6;
// Where the energy counter stands on the screen; the bank is the slider's end.
constexpr engine::Vector2 kEnergyTargetPosition{-380.0f, 860.0f};
constexpr engine::Vector2 kBankPosition{220.0f, 120.0f};
// The left borders of the gauge's interstitial areas, in the gauge's own units.
constexpr float kAreaBorders[] = {-175.0f, -123.0f, -50.0f, 34.0f, 112.0f};

// CreateWith gives the object a RectTransform from the start. AddTarget and the gauge's borders
// rely on that when they cast the transform with static_cast, which checks nothing at run time.
engine::SceneObject& AddObject(const std::string& name, engine::Transform& parent) {
    return engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent);
}

engine::Text& AddText(const std::string& name, engine::Transform& parent) {
    return AddObject(name, parent).AddComponent<engine::Text>();
}

// Returns the button and not its object, since the callers go on to bind its click and hang a
// label under its transform.
engine::Button& AddButton(const std::string& name, engine::Transform& parent) {
    engine::SceneObject& object = AddObject(name, parent);
    object.AddComponent<engine::Image>();
    return object.AddComponent<engine::Button>();
}

// An object with nothing to draw, which just marks a place on the screen. The position is an
// anchored one, so it counts from the rectangle's anchors.
engine::Transform& AddTarget(const std::string& name, engine::Transform& parent, engine::Vector2 position) {
    engine::SceneObject& target = AddObject(name, parent);
    static_cast<engine::RectTransform&>(target.GetTransform()).SetAnchoredPosition(position);
    return target.GetTransform();
}

// The icons are children of the animator's own object and are listed in creation order: Energy0 is
// entry 0 and Energy5 is entry 5.
game::MovingCoinAnimator& AddIcons(const std::string& name, engine::Transform& parent) {
    engine::SceneObject& object = AddObject(name, parent);
    auto& animator = object.AddComponent<game::MovingCoinAnimator>();
    for (int i = 0; i < kIconCount; ++i) {
        engine::SceneObject& icon = AddObject("Energy" + std::to_string(i), object.GetTransform());
        icon.AddComponent<engine::Image>();
        animator._coins.emplace_back(&icon);
    }
    return animator;
}

// One string serves as the object's name, the view's content type and the key in the manager,
// which keeps the three in step. View has to be a component with SetContentType that AddDefinition
// accepts.
template <class View>
View& AddPopup(ZantraNavigation::PopupManager& popups, engine::Transform& root, const std::string& type) {
    engine::SceneObject& object = AddObject(type, root);
    // Switched off before the view is added, so the view arrives on an inactive object and the
    // popup stays hidden until something activates it.
    object.SetActive(false);
    View& view = object.AddComponent<View>();
    view.SetContentType(type);
    popups.AddDefinition(type, &view);
    return view;
}

// One body with two panels to choose between, each with its own collect button, label and icons
// beneath it. The headline, bank, badge and flight targets hang under the body instead, so they do
// not depend on which panel is shown.
game::NewInterstitialPopup& AddRewardPopup(ZantraNavigation::PopupManager& popups, engine::Transform& root) {
    auto& popup =
        AddPopup<game::NewInterstitialPopup>(popups, root, game::GameContentTypes::NewInterstitialPopup);
    engine::Transform& body = popup.GetTransform();
    engine::SceneObject& headline = AddObject("GainTextBG", body);
    popup._gainTextBG = &headline.AddComponent<engine::Image>();
    popup._gainText = &AddText("GainText", headline.GetTransform());
    popup._bankText = &AddText("BankText", body);
    popup._slider = &AddObject("Slider", body).AddComponent<engine::Slider>();
    engine::SceneObject& badge = AddObject("ExtraTicketsImage", body);
    badge.AddComponent<engine::Image>();
    popup._extraTicketsImage = &badge;
    popup._extraText = &AddText("ExtraText", badge.GetTransform());
    popup._popupScale = kPopupScale;

    engine::SceneObject& choice = AddObject("ClaimOrDoublePopUp", body);
    popup._claimOrDoublePopUp = &choice;
    engine::Button& claim = AddButton("ClaimButton", choice.GetTransform());
    claim.OnClick().AddListener(&popup, &game::NewInterstitialPopup::OnClaimButtonClicked);
    popup._claimButton = &claim;
    popup._collectText = &AddText("CollectText", claim.GetTransform());
    engine::Button& deposit = AddButton("DepositButton", choice.GetTransform());
    deposit.OnClick().AddListener(&popup, &game::NewInterstitialPopup::OnDoubleItButtonClicked);
    popup._depositButton = &deposit;
    popup._depositText = &AddText("DepositText", deposit.GetTransform());

    engine::SceneObject& maxed = AddObject("MaxUI", body);
    popup._maxUI = &maxed;
    engine::Button& maxClaim = AddButton("MaxClaimButton", maxed.GetTransform());
    // Both collect buttons end in the same handler, so it has to work for the choice panel and for
    // the maxed-out one.
    maxClaim.OnClick().AddListener(&popup, &game::NewInterstitialPopup::OnClaimButtonClicked);
    popup._maxClaimButton = &maxClaim;
    popup._maxCollectText = &AddText("MaxCollectText", maxClaim.GetTransform());

    popup._movingCoinAnimator = &AddIcons("MovingCoin", choice.GetTransform());
    popup._currencyElement = &AddTarget("CurrencyElement", body, kEnergyTargetPosition);
    popup._depositMovingCoinAnimator = &AddIcons("DepositMovingCoin", choice.GetTransform());
    popup._bankElement = &AddTarget("BankElement", body, kBankPosition);
    popup._maxMovingCoinAnimator = &AddIcons("MaxMovingCoin", maxed.GetTransform());
    // A second object on the same spot as CurrencyElement. Both read kEnergyTargetPosition, so one
    // change to it moves both.
    popup._maxCurrencyElement = &AddTarget("MaxCurrencyElement", body, kEnergyTargetPosition);
    return popup;
}

// The gauge is built whole by AddMultiplyElement and then taken over: its two buttons are
// detached, its borders added and its rewarded button shared with the popup.
game::NewInterstitialDaySystemPopup& AddDayPopup(ZantraNavigation::PopupManager& popups,
                                                 engine::Transform& root) {
    auto& popup = AddPopup<game::NewInterstitialDaySystemPopup>(
        popups, root, game::GameContentTypes::NewInterstitialDaySystemPopup);
    engine::Transform& body = popup.GetTransform();
    popup._dayText = &AddText("DayText", body);
    popup._flightCountText = &AddText("FlightCountText", body);
    popup._passengerCountText = &AddText("PassengerCountText", body);
    popup._ticketCountText = &AddText("TicketCountText", body);
    popup._rewardedTicketCountText = &AddText("RewardedTicketCountText", body);

    // The gauge's own multiply and no-thanks buttons would end its coin mode, which this popup does not
    // use: its multiply button starts the popup's advert instead, and it has no no-thanks button.
    game::MultiplyElement& gauge = AddMultiplyElement(body);
    // Read out before the field is cleared. Only the gauge's reference goes; the button stays in
    // the scene and serves the popup from here on.
    engine::Button* multiply = gauge._multiplyButton.Get();
    gauge._multiplyButton = nullptr;
    multiply->OnClick().AddListener(&popup, &game::NewInterstitialDaySystemPopup::OnRewardedButtonClicked);
    // Hidden first, because the field is the way to the button and the next line clears it.
    gauge._noThanksButton->Object().SetActive(false);
    gauge._noThanksButton = nullptr;
    // Appended from left to right, so the index follows the position: -175 is the first and 112
    // the last of the five. The four areas between them are 52, 73, 84 and 78 wide.
    for (const float x : kAreaBorders) {
        engine::SceneObject& border = AddObject("Border", gauge.GetTransform());
        border.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
        gauge._adventureMultiplyerBorders.emplace_back(
            &static_cast<engine::RectTransform&>(border.GetTransform()));
    }
    popup._multiplyElement = &gauge;
    // The popup and the gauge now share one rewarded button, the one that AddMultiplyElement set
    // up.
    popup.rewardedButtonBehaviour = gauge._rewardedButton;

    engine::Button& nextDay = AddButton("NextDayButton", body);
    nextDay.OnClick().AddListener(&popup, &game::NewInterstitialDaySystemPopup::OnNextDayButtonClicked);
    popup._nextDayButton = &nextDay;
    return popup;
}

}  // namespace

// Each call creates new objects and registers the same two content types again, so one call per
// popup manager is what it is made for. The day manager is created without a parent, so it does
// not stand under `root` as the popups do.
RewardPopups BuildRewardPopups(ZantraNavigation::PopupManager& popups, engine::Transform& root) {
    RewardPopups built;
    built.Reward = &AddRewardPopup(popups, root);
    built.Day = &AddDayPopup(popups, root);
    built.DayManager = &engine::SceneObject::Create("NewInterstitialDaySystemManager")
                            .AddComponent<game::NewInterstitialDaySystemManager>();
    auto& localisation = platform::DefaultLocalisation::Instance();
    // The same text goes in under the plain language code and the regional one, so the term is
    // there for either code.
    for (const char* code : {"en", "en-US"})
        localisation.AddTerm(game::NewInterstitialDaySystemPopup::DayTerm, code, "DAY X");
    return built;
}

}  // namespace content
