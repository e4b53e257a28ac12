/*
 * Runs the random-coin popup from opening to close and checks what it pays, what it reports and
 * when its buttons show. A test registers an offer with the popup manager, presses multiply, which
 * asks for a rewarded advert, and then answers as watched or not. Results return on two paths: the
 * multiply event fills one list as soon as the offer is decided, and the close callback fills
 * another once the closing time has run. Time moves by the frames a test runs, so a check depends
 * on the waits before it. The last test drives a multiply element outside the popup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "content/screens/CoinPopupScreens.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PopupManager.h"
#include "foundation/numbers/Extensions.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/MultiplyElement.h"
#include "game/screens/screens/RandomCoinPopup.h"
#include "game/screens/screens/RandomCoinPopupParams.h"
#include "tests/support/ads/HeldAdController.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::MultiplyElement;
using Tamvira::FloatingPoint::Extensions;

constexpr float kOffer = 100.0f;

double Coins() {
    return static_cast<double>(*game::PlayerData::Instance().CoinAmount());
}

// The random-coin popup as the content binds it, under a popup manager reached through Nav, with an advert
// service that holds every rewarded request until the test answers it.
class RandomCoinPopupTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        // Offline, a press on multiply starts no advert, so tests begin online and the offline
        // case switches the connection off itself.
        ZantraUtils::InternetConnectionController::SetHasConnection(true);
        engine::SceneObject& ui = engine::SceneObject::CreateWith<engine::RectTransform>("UI");
        ui.AddComponent<engine::Canvas>();
        engine::SceneObject& root =
            engine::SceneObject::CreateWith<engine::RectTransform>("Popups", &ui.GetTransform());
        // The manager must exist before the popup is built, because the builder takes it, and Nav
        // below is given the same one.
        popups = &root.AddComponent<ZantraNavigation::PopupManager>();
        popup = &content::BuildRandomCoinPopup(*popups, root.GetTransform());
        gauge = popup->_multiplyElement.Get();
        engine::SceneObject::Create("Navigation")
            .AddComponent<ZantraNavigation::Nav>()
            .SetPopupManagerRef(popups);
        ads = &testsupport::ads::HeldAdController::Add();
        MultiplyElement::MultiplyCompleted().Subscribe(
            engine::Delegate<bool>::Wrap([this](bool r) { completed.push_back(r); }));
        RunFrames(2, kFrame);
    }

    // Registers an offer of 100 and lets 0.5 s pass, so later waits in a test count on top of that
    // half second. A failed assertion here leaves this helper, not the calling test.
    void OpenPopup() {
        popups->Register(std::make_shared<game::RandomCoinPopupParams>(
            Extensions::Scientify(kOffer), nullptr, [this](bool success) { closes.push_back(success); }));
        RunFor(0.5, kFrame);
        ASSERT_TRUE(popup->Object().ActiveSelf());
        ASSERT_TRUE(gauge->IsElementOpen());
    }

    engine::RectTransform& Arrow() const { return *gauge->_gauge.Get(); }
    bool Shown(const engine::Ref<engine::Button>& button) const { return button->Object().ActiveSelf(); }
    void PressMultiply() { gauge->_multiplyButton->OnClick().Invoke(); }
    // Raises the result on the rewarded button itself rather than through the advert service, so a
    // test can report twice, late or with no advert asked for.
    void Answer(bool watched) { gauge->_rewardedButton->AdResulted.Raise(watched); }

    ZantraNavigation::PopupManager* popups = nullptr;
    game::RandomCoinPopup* popup = nullptr;
    MultiplyElement* gauge = nullptr;
    testsupport::ads::HeldAdController* ads = nullptr;
    std::vector<bool> closes;
    std::vector<bool> completed;
};

// The arrow stopped where the row puts it; the watched advert reports twice. A shared end belongs to the
// earlier area of the table, and outside every area the claim pays nothing.
TEST_F(RandomCoinPopupTest, AWatchedAdvertPaysTheOfferTimesTheAreaUnderTheArrowOnce) {
    struct Row {
        float x;
        int multiplier;
    };
    // With the offer of 100, an arrow at 52 pays 500 and one at 53 pays 400; at 261, one unit past
    // the last area, it pays 0 but still completes and closes as a success.
    const Row rows[] = {{-260.0f, 2}, {-156.0f, 2}, {-155.0f, 3}, {-52.0f, 3}, {0.0f, 5},    {52.0f, 5},
                        {53.0f, 4},   {156.0f, 4},  {157.0f, 2},  {260.0f, 2}, {-261.0f, 0}, {261.0f, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        closes.clear();
        completed.clear();
        OpenPopup();
        // Read again for each row, because earlier payouts stay in the same player's balance.
        const double before = Coins();
        PressMultiply();
        ASSERT_EQ(ads->Reasons.size(), 1u);
        ads->Reasons.clear();
        // Placed after the press, which ends the sweep; a sweep still running would overwrite the
        // position in the frames below.
        Arrow().SetAnchoredPosition({row.x, 0.0f});
        RunFrames(3, kFrame);
        EXPECT_EQ(Arrow().AnchoredPosition().x, row.x) << "the arrow stays where the claim stopped it";
        Answer(true);
        // The second report must find the claim used up: in the first row the gain is 200, and
        // paying twice would make it 400.
        Answer(true);
        EXPECT_NEAR(Coins(), before + kOffer * row.multiplier, 0.01);
        EXPECT_EQ(gauge->_coinText->GetText(),
                  Extensions::Beautify(Extensions::Scientify(kOffer * row.multiplier), 2));
        EXPECT_EQ(completed, std::vector<bool>{true});
        EXPECT_FALSE(Shown(gauge->_noThanksButton));
        RunFor(0.5, kFrame);
        EXPECT_EQ(closes, std::vector<bool>{true});
        EXPECT_FALSE(popup->Object().ActiveSelf());
    }
}

TEST_F(RandomCoinPopupTest, NoThanksShowsAfterOneSecondOfAnOpeningAndDeclinesWithoutPaying) {
    OpenPopup();
    const double before = Coins();
    // Opened 0.5 s ago.
    RunFor(0.45, kFrame);
    EXPECT_FALSE(Shown(gauge->_noThanksButton));
    // 0.5 + 0.45 + 0.1 gives 1.05 s since the opening, just past the one-second wait; the check
    // above stood at 0.95 s.
    RunFor(0.1, kFrame);
    ASSERT_TRUE(Shown(gauge->_noThanksButton));
    gauge->_noThanksButton->OnClick().Invoke();
    EXPECT_EQ(completed, std::vector<bool>{false});
    RunFor(0.5, kFrame);
    EXPECT_EQ(closes, std::vector<bool>{false});
    EXPECT_DOUBLE_EQ(Coins(), before);

    // Closed within its first second, an opening never shows the button.
    closes.clear();
    popups->Register(std::make_shared<game::RandomCoinPopupParams>(Extensions::Scientify(kOffer), nullptr,
                                                                   [this](bool s) { closes.push_back(s); }));
    RunFor(0.1, kFrame);
    ASSERT_TRUE(gauge->IsElementOpen());
    PressMultiply();
    Answer(true);
    // Long enough for the one-second wait to run out after the popup has closed, so a wait that
    // outlived the close would show the button here.
    RunFor(1.5, kFrame);
    EXPECT_FALSE(Shown(gauge->_noThanksButton));
    EXPECT_EQ(closes, std::vector<bool>{true});
}

// Declined while its advert plays, the offer is over: the late reward neither pays nor closes a second time.
TEST_F(RandomCoinPopupTest, ADeclineDuringTheAdvertEndsTheOfferForGood) {
    OpenPopup();
    const double before = Coins();
    PressMultiply();
    EXPECT_FALSE(gauge->_noThanksButton->Interactable()) << "no-thanks waits while the advert starts";
    // Called directly, because the button is not interactable while the advert is pending.
    gauge->NoThanks();
    Answer(true);
    RunFor(0.5, kFrame);
    EXPECT_DOUBLE_EQ(Coins(), before);
    EXPECT_EQ(completed, std::vector<bool>{false});
    EXPECT_EQ(closes, std::vector<bool>{false});
}

TEST_F(RandomCoinPopupTest, AnAdvertNotWatchedRestartsTheArrowAndOfflineNothingStarts) {
    OpenPopup();
    const double before = Coins();
    PressMultiply();
    // Moved off the start marker so that the jump back to -260 can be seen at once, before a frame
    // runs.
    Arrow().SetAnchoredPosition({10.0f, 0.0f});
    Answer(false);
    EXPECT_TRUE(gauge->IsElementOpen());
    EXPECT_TRUE(Shown(gauge->_multiplyButton));
    EXPECT_EQ(Arrow().AnchoredPosition().x, -260.0f);
    // 0.7 s per leg, to the end marker and back, in whole units.
    float highest = -1000.0f, lowestAfterTop = 1000.0f;
    bool whole = true;
    for (int frame = 0; frame < 95; ++frame) {
        RunFrames(1, kFrame);
        const float x = Arrow().AnchoredPosition().x;
        // The cast drops the fraction, so a position such as 12.5 becomes 12, differs from x and
        // clears the flag for good.
        whole &= x == static_cast<float>(static_cast<int>(x));
        // Frames 0 to 46 look for the top of the sweep and 47 to 94 for the return. The starting
        // values -1000 and 1000 lie outside the sweep, so the first sample replaces them.
        if (frame < 47)
            highest = std::max(highest, x);
        else
            lowestAfterTop = std::min(lowestAfterTop, x);
    }
    EXPECT_EQ(highest, 260.0f);
    EXPECT_EQ(lowestAfterTop, -260.0f);
    EXPECT_TRUE(whole);
    EXPECT_TRUE(gauge->_noThanksButton->Interactable()) << "takes the rewarded button's state";
    // The failed advert leaves the offer unmultiplied, so a new claim starts again from 100.
    EXPECT_EQ(gauge->Coins(), Extensions::Scientify(kOffer));

    // Drops the request made by the first press, so that an empty list below speaks for the
    // offline press alone.
    ads->Reasons.clear();
    ZantraUtils::InternetConnectionController::SetHasConnection(false);
    PressMultiply();
    EXPECT_TRUE(ads->Reasons.empty());
    const float x = Arrow().AnchoredPosition().x;
    RunFor(0.1, kFrame);
    EXPECT_NE(Arrow().AnchoredPosition().x, x) << "the arrow keeps sweeping";
    Answer(true);
    EXPECT_TRUE(gauge->IsElementOpen()) << "no claim was listening";
    EXPECT_DOUBLE_EQ(Coins(), before);
    EXPECT_TRUE(closes.empty());
}

TEST_F(RandomCoinPopupTest, OtherParametersCloseThePopupAtOnce) {
    int closed = 0;
    // The base class with the popup's own content type: the manager still picks this popup, but
    // the parameters are not the kind that carries an offer.
    auto other = std::make_shared<ZantraNavigation::PopupParams>(game::GameContentTypes::RandomCoinPopup);
    other->SetCloseCallback([&](bool) { ++closed; });
    popups->Register(other);
    RunFor(0.5, kFrame);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->Object().ActiveSelf());
    EXPECT_FALSE(gauge->IsElementOpen());
}

// Markers at the area borders, in array order; the row's arrow x picks the last marker strictly left of
// it (none: the first area), and an index past the areas takes the last area.
TEST_F(RandomCoinPopupTest, InterstitialModeReadsTheAreaByTheBorderMarkersLeftOfTheArrow) {
    engine::SceneObject& holder = engine::SceneObject::CreateWith<engine::RectTransform>("DayPopup");
    MultiplyElement& day = content::AddMultiplyElement(holder.GetTransform());
    auto addMarker = [&](float x) {
        engine::SceneObject& marker =
            engine::SceneObject::CreateWith<engine::RectTransform>("Border", &day.GetTransform());
        marker.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
        // Markers join the list in the order they are added, and the lookup depends on that order.
        day._adventureMultiplyerBorders.emplace_back(
            &static_cast<engine::RectTransform&>(marker.GetTransform()));
    };
    for (const float x : {-175.0f, -123.0f, -50.0f, 34.0f, 112.0f}) addMarker(x);
    // Both buttons start hidden, so the mode itself has to show the rewarded one and leave
    // no-thanks hidden.
    day._noThanksButton->Object().SetActive(false);
    day._rewardedButton->Object().SetActive(false);
    day.EnableInterstitialMultiplier();
    EXPECT_TRUE(day._rewardedButton->Object().ActiveSelf());
    // Ends the sweep, so that the arrow stays where each row puts it.
    day.Stop();
    struct Row {
        float x;
        float multiplier;
    };
    auto check = [&](const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            day._gauge->SetLocalPosition({row.x, 0.0f, 0.0f});
            EXPECT_FLOAT_EQ(day.SetInterstitialMultiplierValue(), row.multiplier) << row.x;
        }
    };
    // At -123 the marker at -123 is not strictly left, so -175 (index 0) gives 1.1; at -122 index
    // 1 gives 1.3. At 0 the marker at -50 (index 2) gives 1.5, and the values then fall again
    // towards the right.
    check({{-300.0f, 1.1f},
           {-175.0f, 1.1f},
           {-123.0f, 1.1f},
           {-122.0f, 1.3f},
           {-50.0f, 1.3f},
           {0.0f, 1.5f},
           {34.0f, 1.5f},
           {35.0f, 1.3f},
           {112.0f, 1.3f},
           {113.0f, 1.1f}});
    // These become indices 5 and 6: 150 lies right of the first and 170 right of both, and each
    // falls back to the last area's 1.1.
    addMarker(140.0f);
    addMarker(160.0f);
    check({{150.0f, 1.1f}, {170.0f, 1.1f}});
    RunFor(1.5, kFrame);
    EXPECT_FALSE(Shown(day._noThanksButton)) << "no no-thanks wait in this mode";
}

}  // namespace
