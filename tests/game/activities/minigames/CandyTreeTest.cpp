/*
 * Checks how many candies a tree holds through its life: the count restored from the save and the
 * time away, regrowth by the clock, one candy lost per tap, and the refills. The fixture fixes the
 * clock, and a test writes its saved entries before it builds a tree, because the tree reads them
 * when it starts in the next frame. After that frame the tests drive the tree with time, tap
 * events or direct calls, and compare its count with the saved lists, the badge, the start panel
 * and the calorie total. The expected numbers rest on a maximum of 24 candies and a respawn time
 * of 20 s.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "backend/remote/ZanGmRemoteSettings.h"
#include "engine/core/DateTime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/activities/minigames/CandyTree.h"
#include "game/activities/minigames/CandyTreeBehaviour.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/finish/FinishController.h"
#include "game/core/flow/GameController.h"
#include "game/core/input/InputController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/guidance/NavigationTutorialSource.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/screens/hud/MiniGameBar.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/world/animals/FoodBehaviour.h"
#include "game/world/animals/SpawnPointBehaviour.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/buildings/ResourceFullIndicatorBehaviour.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using game::CandyTreeBehaviour;
using game::PlayerData;

constexpr double kStep = 0.02;
// The index under which the tree finds its count in the save. Another index, 3, is saved beside it
// in one test to show that foreign entries are left alone.
constexpr int kTreeIndex = 7;

// Started after the tree in the same start phase, so it sees the count before the frame's regrowth.
class StartProbe : public engine::Behaviour {
  public:
    engine::Ref<CandyTreeBehaviour> tree;
    // Stays -1 if Start has not run, which no expected count equals.
    int countAtStart = -1;
    void Start() override { countAtStart = tree->CurrentCandyCount(); }
};

class CandyTreeTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        AddGameController().SetIsInitialized(true);
        calories = &AddCalorieController();
        calories->SetCalorieCapacity(100000);
        // A fixed present makes the time away exact: quit times are reckoned back from the current
        // time, so 100 s away is 100 s however long the test takes.
        Clock().SetUtc(DateTime(2026, 12, 1, 12, 0, 0));
        candy = engine::Template("GummyBear", [](engine::SceneObject& root) {
            root.AddComponent<engine::Rigidbody>();
            root.AddComponent<game::FoodBehaviour>().FoodType = game::FoodType::GummyBear;
        });
    }

    // The saved entries and the quit time, as a last session left them.
    static void Saved(std::vector<std::pair<int, int>> entries, DateTime quit = DateTime()) {
        PlayerData& data = PlayerData::Instance();
        // The two lists run in step: the count at a position belongs to the index at the same
        // position. Entries are appended and never replaced, so a test that saves repeatedly has
        // to clear both lists first.
        for (auto [index, count] : entries) {
            data.TreeCandyIndexes()->Add(index);
            data.TreeCandyCounts()->Add(count);
        }
        data.SetQuitTime(quit);
    }

    // Negative seconds give a time in the future, which is how a clock set back after quitting
    // looks to the tree.
    DateTime SecondsAgo(double seconds) { return engine::Time::UtcNow() - TimeSpan::FromSeconds(seconds); }

    // A tree spot with a look of another kind and one of its own, `slots` spawn points, its full badge and
    // a mini-game bar; it starts in the next frame.
    CandyTreeBehaviour& Tree(int slots = 30) {
        engine::SceneObject& spot = engine::SceneObject::Create("CandyTreeSpot");
        // Kept inactive while it is put together, so that nothing on it starts before the looks,
        // the index and the candy type are in place.
        spot.SetActive(false);
        // The foreign look comes first, so a tree that simply took its first look would fail the
        // tests.
        for (game::CandyTreeType type : {game::CandyTreeType::Oreo, game::CandyTreeType::GummyBear}) {
            engine::SceneObject& lookObject = engine::SceneObject::Create("Look", &spot.GetTransform());
            auto& look = lookObject.AddComponent<game::CandyTree>();
            look._candyTreeType = type;
            look._candyPrefabs = {candy};
            for (int i = 0; i < slots; ++i)
                look._spawnPoints.emplace_back(
                    &engine::SceneObject::Create("Slot", &lookObject.GetTransform())
                         .AddComponent<game::SpawnPointBehaviour>());
            if (type == game::CandyTreeType::GummyBear) ownLook = &lookObject;
        }
        badge = &engine::SceneObject::Create("Badge", &spot.GetTransform());
        badge->SetActive(false);
        badge->AddComponent<game::ResourceFullIndicatorBehaviour>();
        auto& tree = spot.AddComponent<CandyTreeBehaviour>();
        tree._treeIndex = kTreeIndex;
        tree._candyTreeType = game::CandyTreeType::GummyBear;
        // Must be added after the tree: the probe reads the count in its own Start, which has to
        // run once the tree's Start has restored it.
        probe = &spot.AddComponent<StartProbe>();
        probe->tree = &tree;
        engine::SceneObject& barObject = engine::SceneObject::CreateWith<engine::RectTransform>("Bar");
        barObject.SetActive(false);
        bar = &barObject.AddComponent<game::MiniGameBar>();
        spot.SetActive(true);
        // Hands over the bar without a start panel, so the tree has a bar to show in runs that the
        // tests start directly.
        tree.OnShowMiniGameStartUI(nullptr, bar);
        // Set back for each tree built, so the marks of an earlier one are not counted.
        halfMarks = 0;
        tree.OnFillPercentStatusChanged().Subscribe(engine::Delegate<>::Wrap([this] { ++halfMarks; }));
        return tree;
    }

    // Searches from the end, so the last of several entries for the tree counts. With (3, 9), (7,
    // 1), (7, 10) the answer is 10; -1 means the tree has no entry.
    static int SavedCount() {
        PlayerData& data = PlayerData::Instance();
        const auto& indexes = *data.TreeCandyIndexes();
        for (int k = static_cast<int>(indexes.Count()) - 1; k >= 0; --k)
            if (indexes[k] == kTreeIndex) return (*data.TreeCandyCounts())[k];
        return -1;
    }

    // One shake, with the trunk held.
    static void Tap() {
        // The hold comes first because the tree ignores a tap until the trunk is held. Both events
        // are raised directly, with no frame between them.
        game::AnimationEvents::TreeHold().Raise();
        game::InputController::Tapped().Raise(engine::Vector3{});
    }

    game::CalorieController* calories = nullptr;
    engine::Template candy;
    engine::SceneObject* ownLook = nullptr;
    engine::SceneObject* badge = nullptr;
    game::MiniGameBar* bar = nullptr;
    StartProbe* probe = nullptr;
    int halfMarks = 0;
};

TEST_F(CandyTreeTest, StartCountsComeFromTheSaveAndTheTimeAway) {
    // Worked for 100 s away: 100 / 20 = 5 candies regrow, 10 + 5 = 15 at the start, and the first
    // frame adds one for 16. The negative count gains one in 30 s, -5 + 1 = -4, and is raised to
    // 0. A quit time in the future neither takes candies away nor lets the first frame add one.
    struct Row {
        const char* name;
        bool saved;
        int count;
        double away;  // seconds since the quit; negative: the clock was set back
        int atStart;
        int afterFirstFrame;
    } rows[] = {
        {"first start ever: a full tree, more slots than candies", false, 0, 0, 24, 24},
        {"100 s away with 10 saved", true, 10, 100, 15, 16},
        {"clock set back before the quit", true, 10, -100, 10, 10},
        {"away long enough to overflow a count", true, 10, 1e11, 24, 24},
        {"a negative saved count", true, -5, 30, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayerData::Instance().TreeCandyIndexes()->Clear();
        PlayerData::Instance().TreeCandyCounts()->Clear();
        // Away "forever": a quit time in the year 1, some 3e9 respawn periods ago.
        const DateTime quit = row.away < 1e10 ? SecondsAgo(row.away) : DateTime(1, 1, 1, 0, 0, 1);
        // The saved list holds a foreign tree and an outdated entry for this one. Taking the first
        // match would start from 1 instead of 10, and the row with 100 s away would give 6 instead
        // of 15. Without any entry the tree starts full.
        if (row.saved) Saved({{3, 9}, {kTreeIndex, 1}, {kTreeIndex, row.count}}, quit);
        CandyTreeBehaviour& tree = Tree();
        // One frame covers both moments: Start, where the probe reads the count, and the first
        // update, which may already grow a candy.
        RunFrames(1, kStep);
        EXPECT_EQ(probe->countAtStart, row.atStart);
        EXPECT_EQ(tree.CurrentCandyCount(), row.afterFirstFrame) << "the first frame's regrowth";
        EXPECT_EQ(SavedCount(), row.afterFirstFrame);
        EXPECT_EQ(badge->ActiveSelf(), row.afterFirstFrame == 24);
        // The tree is removed and a frame run, so that the next row's tree does not share the save
        // and the events with an old one.
        engine::SceneObject::Destroy(tree.Object());
        RunFrames(1, kStep);
    }
}

TEST_F(CandyTreeTest, OnlyTheOwnLookShowsAndHoldsTheCandies) {
    // Nothing is saved, so the tree would start with 24 candies, but its look has room for 4.
    CandyTreeBehaviour& tree = Tree(4);
    RunFrames(1, kStep);
    EXPECT_TRUE(ownLook->ActiveSelf());
    int shownLooks = 0;
    // The badge is a child of the spot as well, so children without a look component are passed
    // over.
    for (const auto& child : tree.Object().Children())
        if (child->GetComponent<game::CandyTree>() && child->ActiveSelf()) ++shownLooks;
    EXPECT_EQ(shownLooks, 1);
    EXPECT_EQ(tree.CurrentCandyCount(), 4) << "growing stops at the last free slot";
    EXPECT_EQ(SavedCount(), 4);
    EXPECT_FALSE(badge->ActiveSelf()) << "not full while below the maximum";
}

TEST_F(CandyTreeTest, RemoteValuesThatWouldDivideByZeroAreGuarded) {
    // The first two rows guard the maximum, by which the fill is divided, and the last two the
    // respawn time, by which the time away is divided. Five saved candies are cut to 1 by a
    // maximum of one.
    struct Row {
        const char* name;
        int max;
        float respawn;
        int atStart;
        int later;
    } rows[] = {
        {"no maximum counts as one", 0, 20, 1, 1},
        {"a negative maximum counts as one", -4, 20, 1, 1},
        {"no respawn time: no regrowth", 24, 0, 5, 5},
        {"a negative respawn time: no regrowth", 24, -20, 5, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row a later receipt of the server's settings, as a new session's handshake brings.
        ZantraGM::ZanGmRemoteSettings::Shared()->ReceiveSettingsText(
            engine::Json{{"maxSweetCountOnTree", row.max}, {"candyRespawnTime", row.respawn}}.dump());
        PlayerData::Instance().TreeCandyIndexes()->Clear();
        PlayerData::Instance().TreeCandyCounts()->Clear();
        // 1000 s would be 50 respawn periods at 20 s, so a count that stays at 5 shows that the
        // time away was really ignored.
        Saved({{kTreeIndex, 5}}, SecondsAgo(1000));
        CandyTreeBehaviour& tree = Tree();
        RunFrames(1, kStep);
        EXPECT_EQ(tree.CurrentCandyCount(), row.atStart);
        // A minute is three periods of 20 s, time enough for regrowth to show if it still ran.
        RunFor(60, 0.5);
        EXPECT_EQ(tree.CurrentCandyCount(), row.later);
        engine::SceneObject::Destroy(tree.Object());
        RunFrames(1, kStep);
    }
}

TEST_F(CandyTreeTest, TheHalfMarkDecidesTheStartAndIsAnnouncedOnceOnTheWayUp) {
    engine::SceneObject& panelObject = engine::SceneObject::CreateWith<engine::RectTransform>("StartPanel");
    auto& panel = panelObject.AddComponent<game::MiniGameStartUIElement>();
    // The panel gets both buttons by hand, since the tree shows one and hides the other.
    panel._interactionButton =
        &engine::SceneObject::CreateWith<engine::RectTransform>("Start", &panelObject.GetTransform())
             .AddComponent<engine::Button>();
    panel._rewardedButtonBehaviour =
        &engine::SceneObject::CreateWith<engine::RectTransform>("Rewarded", &panelObject.GetTransform())
             .AddComponent<ZantraAds::RewardedButtonBehaviour>();
    // Quit at this very moment, so no time away is added and the count stays at 11, one below half
    // of 24.
    Saved({{kTreeIndex, 11}}, engine::Time::UtcNow());
    CandyTreeBehaviour& tree = Tree();
    RunFrames(1, kStep);
    ASSERT_EQ(tree.CurrentCandyCount(), 11);
    tree.OnShowMiniGameStartUI(&panel, bar);
    EXPECT_TRUE(panel._rewardedButtonBehaviour->Object().ActiveSelf()) << "11 of 24: the rewarded refill";
    EXPECT_FALSE(panel._interactionButton->Object().ActiveSelf());

    // Slightly more than one respawn time of 20 s, so that the small error of adding many steps
    // cannot leave the candy ungrown.
    RunFor(20.01, kStep);
    ASSERT_EQ(tree.CurrentCandyCount(), 12);
    EXPECT_EQ(halfMarks, 1) << "45 % to 50 %";
    // Shown again on purpose: the panel was filled for 11 candies, and this call makes the tree
    // choose anew for 12.
    tree.OnShowMiniGameStartUI(&panel, bar);
    EXPECT_FALSE(panel._rewardedButtonBehaviour->Object().ActiveSelf());
    EXPECT_TRUE(panel._interactionButton->Object().ActiveSelf()) << "12 of 24: the normal start";
    RunFor(20.01, kStep);
    EXPECT_EQ(tree.CurrentCandyCount(), 13);
    EXPECT_EQ(halfMarks, 1) << "only the crossing is announced";
}

TEST_F(CandyTreeTest, TheGuideMarkersFollowTheFillAndTheFirstRun) {
    Saved({{kTreeIndex, 13}}, engine::Time::UtcNow());
    CandyTreeBehaviour& tree = Tree();
    auto& source = engine::SceneObject::Create("FoodSource").AddComponent<game::NavigationTutorialSource>();
    auto& goal = engine::SceneObject::Create("Goal").AddComponent<game::NavigationTutorialTarget>();
    // Both references are set before the frame in which the tree starts, so the markers are right
    // from the start and not just after the first change.
    tree.NavigationFoodSource = &source;
    tree.NavigationTutorialTarget = &goal;
    RunFrames(1, kStep);
    EXPECT_FALSE(source.IsEmpty) << "13 of 24";
    tree.StartMiniGame();
    EXPECT_TRUE(goal.Completed) << "the first run completes the guide's goal";
    // Down from 13 to 12, which is exactly half and still counts as food on offer; the next tap
    // goes below it.
    Tap();
    EXPECT_FALSE(source.IsEmpty) << "12 of 24";
    Tap();
    EXPECT_TRUE(source.IsEmpty) << "11 of 24 offers only the refill, at once rather than a change later";
}

TEST_F(CandyTreeTest, ARunShakesOneCandyPerTapAndRegrowthWaitsForItsEnd) {
    Saved({{kTreeIndex, 4}}, engine::Time::UtcNow());
    CandyTreeBehaviour& tree = Tree();
    RunFrames(1, kStep);
    int activeChanges = 0;
    tree.MiniGameActiveStateChanged().Subscribe(engine::Delegate<>::Wrap([&] { ++activeChanges; }));
    tree.StartMiniGame();
    EXPECT_TRUE(tree.IsMiniGameActive());
    EXPECT_TRUE(bar->Object().ActiveSelf());
    EXPECT_EQ(bar->TermKey, "Tutorial/shake");

    // Raised on its own instead of through Tap, which would also raise the hold and so hide what
    // is checked here.
    game::InputController::Tapped().Raise(engine::Vector3{});
    EXPECT_EQ(tree.CurrentCandyCount(), 4) << "taps count only once the trunk is held";
    // Asked from the controller, so the test holds no calorie value of its own and stays right if
    // the value per candy changes.
    const float perCandy = calories->GetGummyBearCalorie(1, false);
    std::vector<float> fills;
    for (int i = 0; i < 3; ++i) {
        Tap();
        fills.push_back(bar->_fillBar ? bar->_fillBar->FillAmount() : 1.0f - tree.CurrentCandyCount() / 4.0f);
        RunFor(0.1, kStep);
    }
    EXPECT_EQ(tree.CurrentCandyCount(), 1);
    EXPECT_EQ(SavedCount(), 1) << "saved at every drop";
    EXPECT_FLOAT_EQ(calories->Calorie(), 3 * perCandy) << "each candy's calories at once";

    // Longer than one respawn time, so the unchanged count shows that growth really waits.
    RunFor(30, kStep);
    EXPECT_EQ(tree.CurrentCandyCount(), 1) << "no regrowth during a run";
    Tap();
    EXPECT_EQ(tree.CurrentCandyCount(), 0);
    EXPECT_FALSE(tree.IsMiniGameActive()) << "the last candy ends the run";
    EXPECT_FALSE(bar->Object().ActiveSelf());
    // One change for the start and one for the end.
    EXPECT_EQ(activeChanges, 2);
    Tap();
    EXPECT_EQ(activeChanges, 2) << "taps after the run reach nothing";

    // The wait is counted from the last tap, which ended the run: nothing at 19.9 s, one candy by
    // 20.1 s. The 30 s spent inside the run earn nothing, or a candy would be there already.
    RunFor(19.9, kStep);
    EXPECT_EQ(tree.CurrentCandyCount(), 0);
    RunFor(0.2, kStep);
    EXPECT_EQ(tree.CurrentCandyCount(), 1) << "the next candy grows one respawn time after the run's end";
}

TEST_F(CandyTreeTest, ARewardedStartRefillsFirstAndTheJourneyResetFillsTheTree) {
    Saved({{kTreeIndex, 2}}, engine::Time::UtcNow());
    CandyTreeBehaviour& tree = Tree();
    RunFrames(1, kStep);
    tree.StartMiniGameWithReward(false);
    // From 2 to 24 before the first shake: the reward fills the tree up and does not just add some
    // candies.
    EXPECT_EQ(tree.CurrentCandyCount(), 24);
    EXPECT_TRUE(tree.IsMiniGameActive());
    tree.Stop();
    EXPECT_FALSE(tree.IsMiniGameActive());
    Tap();
    Tap();
    EXPECT_EQ(tree.CurrentCandyCount(), 24) << "stopped: no more shaking";

    // A short run takes one candy off, so the reset below has something to refill.
    tree.StartMiniGame();
    Tap();
    tree.Stop();
    EXPECT_EQ(tree.CurrentCandyCount(), 23);
    game::FinishController::Reset().Raise();
    EXPECT_EQ(tree.CurrentCandyCount(), 24);
    EXPECT_TRUE(badge->ActiveSelf());
    // The frame after the destroy lets the tree take its handler off the reset event, which
    // outlives it.
    engine::SceneObject::Destroy(tree.Object());
    RunFrames(1, kStep);
    EXPECT_EQ(game::FinishController::Reset().Count(), 0u) << "a destroyed tree leaves the journey reset";
}

TEST_F(CandyTreeTest, ADroppedCandyFeedsTheFatnessWithTheTreeAsItsSource) {
    Saved({{kTreeIndex, 3}}, engine::Time::UtcNow());
    CandyTreeBehaviour& tree = Tree();
    RunFrames(1, kStep);
    // Pairs the amount with the share count read during the event itself; -1 marks a source other
    // than the tree.
    std::vector<std::pair<float, int>> steps;
    calories->FattnessChanged().Subscribe(
        engine::Delegate<float, game::ICalorieSource*>::Wrap([&](float amount, game::ICalorieSource* source) {
            steps.emplace_back(amount, source == &tree ? source->ShareCount() : -1);
        }));
    tree.StartMiniGame();
    Tap();
    // Asserted, because the lines below read the first element and an empty list would have none.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FLOAT_EQ(steps[0].first, calories->GetGummyBearCalorie(1, false));
    // Three candies less the dropped one: the tree lowers its count before it reports the
    // calories, so a listener sees 2 and not 3.
    EXPECT_EQ(steps[0].second, 2) << "the count after the dropped candy left";
}

}  // namespace
