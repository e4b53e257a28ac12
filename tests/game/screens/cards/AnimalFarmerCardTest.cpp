/*
 * Drives the animal farmer card through its show and hide calls inside a loaded avatar world. The
 * card is wired by hand: a feed and a harvest group with a button each, plus an offline cover for
 * both. The job passed to the show call picks the visible group, the connection state drives the
 * covers, and a button click announces itself and hides the card. Showing also marks the animal
 * mini-game as current in the dispatcher, and hiding ends it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/device/InternetConnectionController.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/screens/cards/AnimalFarmerElement.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using game::AnimalFarmWorkingType;
using game::AnimalType;
using game::MiniGames;
using ZantraUtils::InternetConnectionController;

class AnimalFarmerCardTest : public testsupport::game::AvatarWorldTest {
  protected:
    void SetUp() override {
        AvatarWorldTest::SetUp();
        LoadWorld();
        // Set before the card exists, so that it starts online with its offline covers down.
        InternetConnectionController::SetHasConnection(true);
        engine::SceneObject& root =
            engine::SceneObject::CreateWith<engine::RectTransform>("AnimalFarmerCard");
        card = &root.AddComponent<game::AnimalFarmerElement>();
        auto group = [&root](const char* name) -> engine::SceneObject& {
            return engine::SceneObject::CreateWith<engine::RectTransform>(name, &root.GetTransform());
        };
        card->FeedContainer = &group("Feed");
        card->HarvestContainer = &group("Harvest");
        card->FeedButton = &engine::SceneObject::CreateWith<engine::RectTransform>(
                                "FeedButton", &card->FeedContainer->GetTransform())
                                .AddComponent<engine::Button>();
        card->HarvestButton = &engine::SceneObject::CreateWith<engine::RectTransform>(
                                   "HarvestButton", &card->HarvestContainer->GetTransform())
                                   .AddComponent<engine::Button>();
        // The covers hang from the card's root, not from the groups, so their own active flags can
        // be checked while a group is hidden.
        card->FeedNoInternetUI = &group("FeedOffline");
        card->HarvestNoInternetUI = &group("HarvestOffline");
        card->HarvestImage = &group("HarvestImage").AddComponent<engine::Image>();
        game::MiniGameController::MiniGameEnded().Subscribe(
            engine::Delegate<MiniGames>::Wrap([this](MiniGames kind) { ended.push_back(kind); }));
        // The references are filled in before this first frame runs. The first test expects both
        // groups hidden right after it, before any show call.
        Steps(1);
    }
    bool FeedShown() const { return card->FeedContainer->ActiveSelf(); }
    bool HarvestShown() const { return card->HarvestContainer->ActiveSelf(); }

    game::AnimalFarmerElement* card = nullptr;
    std::vector<MiniGames> ended;
};

TEST_F(AnimalFarmerCardTest, ShowsTheGroupOfTheJobAndMarksThePenActivity) {
    EXPECT_FALSE(FeedShown());
    EXPECT_FALSE(HarvestShown());
    struct Row {
        AnimalFarmWorkingType job;
        bool feed;
        bool harvest;
    };
    // The rows run on one card with no hide call between them, so going from Feeding to Harvest
    // must also take the feed group away, and None must clear both.
    for (const Row& row :
         {Row{AnimalFarmWorkingType::Feeding, true, false}, Row{AnimalFarmWorkingType::Harvest, false, true},
          Row{AnimalFarmWorkingType::None, false, false}}) {
        SCOPED_TRACE(static_cast<int>(row.job));
        card->OnShowAnimalFarmerUI(row.job, AnimalType::Cow);
        EXPECT_EQ(FeedShown(), row.feed);
        EXPECT_EQ(HarvestShown(), row.harvest);
        // Holds for the None row too: the activity is marked even when no group shows.
        EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::Animal);
    }
    card->OnHideAnimalFarmerUI();
    EXPECT_FALSE(FeedShown());
    EXPECT_FALSE(HarvestShown());
    // Three show calls and one hide give a single end event, so showing again does not end the
    // activity.
    EXPECT_EQ(ended, std::vector<MiniGames>{MiniGames::Animal});
}

TEST_F(AnimalFarmerCardTest, OfflineCoversBothGroupsWhicheverShows) {
    card->OnShowAnimalFarmerUI(AnimalFarmWorkingType::Harvest, AnimalType::Pig);
    EXPECT_FALSE(card->FeedNoInternetUI->ActiveSelf());
    EXPECT_FALSE(card->HarvestNoInternetUI->ActiveSelf());
    // The card is already open and is not shown again: the connection change alone must raise both
    // covers, including that of the hidden feed group.
    InternetConnectionController::SetHasConnection(false);
    EXPECT_TRUE(card->FeedNoInternetUI->ActiveSelf());
    EXPECT_TRUE(card->HarvestNoInternetUI->ActiveSelf());
    InternetConnectionController::SetHasConnection(true);
    EXPECT_FALSE(card->HarvestNoInternetUI->ActiveSelf());
}

TEST_F(AnimalFarmerCardTest, APlainButtonAnnouncesTheClickAndHidesTheCard) {
    int clicks = 0;
    game::AnimalFarmerElement::AnimalFarmButtonClicked().Subscribe(
        engine::Delegate<>::Wrap([&] { ++clicks; }));
    card->OnShowAnimalFarmerUI(AnimalFarmWorkingType::Feeding, AnimalType::Pig);
    // Raises the button's click event directly; the card's own listener must both announce the
    // click and hide the group, as no hide call follows.
    card->FeedButton->OnClick().Invoke();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(FeedShown());
}

}  // namespace
