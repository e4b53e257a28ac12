/*
 * Checks the guide that leads the player with an arrow, first through an ordered list of goals and
 * then, when all are done, to the cheapest plot on offer after a spell of idling. The fixture lays
 * out a small grid of plots with known prices and lets tests add goals and earning spots.
 * MakeGuide then starts the guide, which reads the stored orders and picks the goal sequence or
 * the idle hint. From there each step recomputes the target, the route over open plots and the
 * arrow, so tests change the meters, the avatar's place or the activity and run a step before
 * looking. Several tests make a navigation themselves and ask it for its target without an arrow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/guidance/EndlessNavigation.h"
#include "game/screens/guidance/Navigation3DBehaviour.h"
#include "game/screens/guidance/NavigationController.h"
#include "game/screens/guidance/NavigationTutorialSource.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/screens/guidance/SequenceNavigation.h"
#include "game/world/avatar/Player.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using engine::Vector3;
using game::EndlessNavigation;
using game::GridCell;
using game::NavigationController;
using game::NavigationTutorialSource;
using game::NavigationTutorialTarget;
using game::PlayerData;
using game::SequenceNavigation;
using game::TutorialSourceType;

// The tolerance holds for each axis on its own, not for the distance between the points.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The guide over a small world (row 47 runs along x, row 48 lies 10 units further in z):
//
//   4849 open     4850 closed 40        4851 closed 60
//   4749 start    4750 open    4751 open    4752 closed 40    4753 closed 30 (no open neighbour)
//   4949 rewarded (far off)
//
// 4850 comes before 4752 in the plot table. Energy capacity 200, calorie capacity 1000, meters empty.
class GuideTest : public testsupport::game::AvatarWorldTest {
  protected:
    void SetUp() override {
        AvatarWorldTest::SetUp();
        LoadWorld(
            {
                {.Id = 4749, .Price = 1},
                {.Id = 4750, .Price = 1},
                {.Id = 4751, .Price = 1},
                {.Id = 4850, .Price = 40},
                {.Id = 4752, .Price = 40},
                {.Id = 4753, .Price = 30},
                {.Id = 4849, .Price = 1},
                {.Id = 4851, .Price = 60},
                {.Id = 4949, .Price = 1, .Rewarded = true, .RequiredRewardedAmount = 1},
            },
            "4749,4750,4751,4849", 4749);
        // The stored price list would otherwise set the prices of plots it knows.
        for (auto [id, price] :
             {std::pair{4850, 40.0f}, {4752, 40.0f}, {4753, 30.0f}, {4851, 60.0f}, {4949, 1.0f}})
            Plot(id).RequiredMoney = price;
        // Both meters start empty, so no closed plot can be afforded until a test gives the energy
        // itself.
        meters = world.Calories;
        meters->SetEnergyCapacity(200);
        meters->SetCalorieCapacity(1000);
        meters->SetEnergy(0.0f);
        meters->SetCalorie(0.0f);
        PlaceAvatarOn(4749);
    }

    // The id has to be one of those loaded in SetUp, because the result is dereferenced directly.
    game::GridBehaviour& Plot(int id) const { return *world.Grids->Grids.Find(id); }
    // An id is row times 100 plus column, and both are 10 units apart: plot 4752 is row 47, column
    // 52, and lies at x 520, z 470.
    static Vector3 At(int id) { return game::GridController::CalculateWorldPosition(id); }

    // A goal on a plot, completed by the plot's opening.
    NavigationTutorialTarget& AddPlotGoal(int id, int order) {
        auto& goal = Plot(id).Object().AddComponent<NavigationTutorialTarget>();
        goal.Order = order;
        // The link from the plot lets its opening find the goal; the list entry below is what the
        // sequence goes through. A plot goal needs both.
        Plot(id).NavigationTutorialTarget = &goal;
        world.Grids->NavigationTutorialTargets.emplace_back(&goal);
        return goal;
    }
    // A goal on a machine, building or farm: completed by its own action.
    NavigationTutorialTarget& AddSpotGoal(Vector3 at, int order) {
        // Has no plot behind it, so its position is free and nothing but CompleteTutorial finishes
        // it.
        auto& object = engine::SceneObject::Create("Goal" + std::to_string(order));
        object.GetTransform().SetPosition(at);
        auto& goal = object.AddComponent<NavigationTutorialTarget>();
        goal.Order = order;
        world.Grids->NavigationTutorialTargets.emplace_back(&goal);
        return goal;
    }
    // Sources are best added before a navigation is made. One that exists already has to be told
    // with LoadTutorialSources, as the arrow test does.
    NavigationTutorialSource& AddSource(TutorialSourceType type, Vector3 at, bool empty = false) {
        auto& object = engine::SceneObject::Create("Source");
        object.GetTransform().SetPosition(at);
        auto& source = object.AddComponent<NavigationTutorialSource>();
        source.TutorialSourceType = type;
        source.IsEmpty = empty;
        world.Grids->NavigationTutorialSources.emplace_back(&source);
        return source;
    }

    // The world's guide and arrow, started as the game controller starts them.
    NavigationController& MakeGuide() {
        // Call this after the goals and the stored orders are in place, since Initialize decides
        // from them which navigation runs.
        arrow = world.Flow.Guidance.Arrow;
        guide = world.Flow.Guidance.Navigation;
        guide->Initialize();
        return *guide;
    }
    bool ArrowShown() const { return arrow->Object().ActiveSelf(); }
    Vector3 ArrowPosition() const { return arrow->GetTransform().Position(); }
    // The turn of an arrow placed beside the avatar toward a point, by the guide's rule.
    static engine::Quaternion TurnToward(Vector3 from, Vector3 point, float goalHeight) {
        // The height is the goal's own height plus 1, not a difference from the avatar's. It stays
        // in the vector because the angle is taken with it, and leaving it out would give a
        // slightly different turn.
        const Vector3 d{point.x - from.x, goalHeight + 1.0f, point.z - from.z};
        return engine::Quaternion::AngleAxis(Vector3::SignedAngle(Vector3::Forward(), d, Vector3::Up()),
                                             Vector3::Up());
    }
    void ExpectTurn(engine::Quaternion expected) const {
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(engine::Quaternion::Dot(arrow->GetTransform().Rotation(), expected)), 1.0f,
                    1e-4f);
    }
    // The hint is off unless the server settings turn it on, and the value arrives as text.
    void EnableEndlessHint() {
        ReceiveServerSettings(engine::Json{{"endlessNavigationTutorialEnabled", "True"}});
    }

    game::CalorieController* meters = nullptr;
    game::Navigation3DBehaviour* arrow = nullptr;
    NavigationController* guide = nullptr;
};

TEST_F(GuideTest, TheStoredOrdersDecideWhereTheGuidedStartResumes) {
    // The stored text begins with a comma, so ",0,10" splits into an empty entry and two orders.
    // Counting entries would give three and look like all three goals done; what matters is which
    // orders are present, and here 20 is missing.
    struct Row {
        const char* stored;
        bool canEnable;
        int activeOrder;  // -1: none
    } rows[] = {
        {"", true, 0},            // nothing stored: the one empty entry
        {",0,10", true, 20},      // N - 1 stored
        {",0,10,20", false, -1},  // N stored
        {",10", true, 0},         // out of order
        {",5,6,7,8", true, 0},    // orders of goals no longer in the scene end nothing
        {",0,10,20,20,99", false, -1},
    };
    // Added in the order 20, 0, 10, so a sequence that followed the list and not the Order field
    // would start with the wrong goal.
    AddSpotGoal({0, 0, 5}, 20);
    AddSpotGoal({0, 0, 6}, 0);
    AddSpotGoal({0, 0, 7}, 10);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        // The goals live on from row to row, so the marks set by the previous row have to be taken
        // off first.
        for (const auto& goal : world.Grids->NavigationTutorialTargets) goal.Get()->Completed = false;
        PlayerData::Instance().SetCompletedTutorialsV113(row.stored);
        // The constructor does the work: it reads the store, marks finished goals and makes the
        // lowest unfinished one active. The store must therefore be written before this line.
        SequenceNavigation sequence(&Avatar(), world.Grids);
        EXPECT_EQ(sequence.CanEnable(), row.canEnable);
        const NavigationTutorialTarget* active = NavigationTutorialTarget::ActiveTutorialTarget();
        EXPECT_EQ(active ? active->Order : -1, row.activeOrder);
    }

    // With nothing stored and nothing in the list, the sequence must report that it has no work
    // and not wait for a goal.
    world.Grids->NavigationTutorialTargets.clear();
    PlayerData::Instance().SetCompletedTutorialsV113("");
    EXPECT_FALSE(SequenceNavigation(&Avatar(), world.Grids).CanEnable()) << "no goal in the scene";
    EXPECT_EQ(NavigationTutorialTarget::ActiveTutorialTarget(), nullptr);
}

TEST_F(GuideTest, OldGoalIdsMoveToOrdersOnce) {
    // The second row traced: 0 becomes order 0, 4 becomes 61 which is stored already and is
    // skipped, the empty entry is skipped, and 2 becomes 20. The new orders go behind the existing
    // ones, giving ",61,0,20".
    struct Row {
        const char* old;
        const char* v113;
        const char* expected;
        const char* oldAfter;
    } rows[] = {
        {"1,4,8,14", "", ",10,61", ""},  // 14 has no order, 4 and 8 share 61
        {"0,4,,2", ",61", ",61,0,20", ""},
        {"13,15", ",0", ",0,91,31", ""},
        {" ", ",10", ",10", " "},  // blank: nothing to move
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.old);
        PlayerData::Instance().SetCompletedTutorials(row.old);
        PlayerData::Instance().SetCompletedTutorialsV113(row.v113);
        // The move happens while the sequence is being made, so both texts can be checked straight
        // away.
        SequenceNavigation sequence(&Avatar(), world.Grids);
        EXPECT_EQ(PlayerData::Instance().CompletedTutorialsV113(), row.expected);
        // Emptying the old list is what keeps a later start from moving the ids again.
        EXPECT_EQ(PlayerData::Instance().CompletedTutorials(), row.oldAfter);
    }
}

TEST_F(GuideTest, CompletedGoalsAreStoredInTheirOrderAndTheLastHandsOverToTheIdleHint) {
    // All three goals lie at least 70 units from the avatar, far outside the range in which the
    // arrow stands over a goal.
    NavigationTutorialTarget& first = AddSpotGoal({560, 0, 470}, 0);
    NavigationTutorialTarget& second = AddSpotGoal({560, 0, 480}, 10);
    NavigationTutorialTarget& third = AddSpotGoal({560, 0, 490}, 20);
    MakeGuide();
    Steps(1);
    EXPECT_TRUE(ArrowShown());
    EXPECT_EQ(NavigationTutorialTarget::ActiveTutorialTarget(), &first);

    first.CompleteTutorial();
    EXPECT_EQ(PlayerData::Instance().CompletedTutorialsV113(), ",0");
    // Finished ahead of its turn: its order is stored at once, behind 0, but the guide still goes
    // back for the goal with order 10.
    third.CompleteTutorial();
    EXPECT_EQ(PlayerData::Instance().CompletedTutorialsV113(), ",0,20");
    EXPECT_EQ(NavigationTutorialTarget::ActiveTutorialTarget(), &second);
    Steps(1);
    ASSERT_NE(dynamic_cast<SequenceNavigation*>(guide->CurrentNavigation()), nullptr);

    // The active goal is cleared during this call, while the change to the idle hint takes place
    // on the next step.
    second.CompleteTutorial();
    EXPECT_EQ(PlayerData::Instance().CompletedTutorialsV113(), ",0,20,10");
    EXPECT_EQ(NavigationTutorialTarget::ActiveTutorialTarget(), nullptr);
    Steps(1);
    EXPECT_FALSE(ArrowShown()) << "the frame of the hand-over has no goal";
    EXPECT_NE(dynamic_cast<EndlessNavigation*>(guide->CurrentNavigation()), nullptr);
    Steps(100);
    EXPECT_FALSE(ArrowShown()) << "the idle hint is off by default";

    // A later start with every goal stored goes straight to the idle hint.
    guide->Initialize();
    // Initialize makes this choice itself, so no step is needed before the check.
    EXPECT_NE(dynamic_cast<EndlessNavigation*>(guide->CurrentNavigation()), nullptr);
}

TEST_F(GuideTest, TheJourneyResetStartsTheGuidedStartAfresh) {
    NavigationTutorialTarget& first = AddSpotGoal({560, 0, 470}, 0);
    NavigationTutorialTarget& second = AddSpotGoal({560, 0, 480}, 10);
    // Both orders are stored before the start, so the guide begins with the idle hint and the
    // reset has a finished start to undo.
    PlayerData::Instance().SetCompletedTutorialsV113(",0,10");
    MakeGuide();
    ASSERT_NE(dynamic_cast<EndlessNavigation*>(guide->CurrentNavigation()), nullptr);
    EXPECT_TRUE(first.Completed && second.Completed);

    // Hides the arrow immediately, and the steps after it must not bring it back.
    guide->Toggle(false);
    EXPECT_FALSE(ArrowShown());
    Steps(2);
    EXPECT_FALSE(ArrowShown()) << "off until toggled on";
    guide->Toggle(true);
    // Clears the stored orders and the goals' marks together. If one of them stayed, the sequence
    // would find finished goals and skip them.
    guide->ResetNavigation();
    EXPECT_EQ(PlayerData::Instance().CompletedTutorialsV113(), "");
    EXPECT_FALSE(first.Completed || second.Completed);
    EXPECT_NE(dynamic_cast<SequenceNavigation*>(guide->CurrentNavigation()), nullptr);
    EXPECT_EQ(NavigationTutorialTarget::ActiveTutorialTarget(), &first);
    first.CompleteTutorial();
    EXPECT_EQ(PlayerData::Instance().CompletedTutorialsV113(), ",0") << "one subscription after the reset";
}

TEST_F(GuideTest, TheEarningSpotFollowsPriceMetersCapacityAndSources) {
    NavigationTutorialSource& capacity = AddSource(TutorialSourceType::EnergyCapacitySource, {600, 0, 470});
    // A price above the energy capacity of 200 calls for more capacity if there is a spot for it.
    // Otherwise the rest is price minus energy: at 100 with 20 energy it is 80, so 81 calories
    // send the player to make energy while 80 still send him to eat. Full calories also lead to
    // the energy spot, since eating more would add nothing.
    struct Row {
        const char* name;
        float price, energy, calorie;
        int calorieCapacity;
        bool capacitySource;
        TutorialSourceType expected;
    } rows[] = {
        {"price above the energy capacity", 250, 50, 0, 1000, true, TutorialSourceType::EnergyCapacitySource},
        {"above the capacity, no capacity spot", 250, 50, 0, 1000, false, TutorialSourceType::FoodSource},
        {"above the capacity, calories full", 250, 50, 100, 100, false, TutorialSourceType::EnergySource},
        {"at the capacity", 200, 0, 199, 1000, true, TutorialSourceType::FoodSource},
        {"calories cover the rest", 100, 20, 81, 1000, true, TutorialSourceType::EnergySource},
        {"calories exactly the rest", 100, 20, 80, 1000, true, TutorialSourceType::FoodSource},
        {"energy empty, calories enough", 100, 0, 101, 1000, true, TutorialSourceType::EnergySource},
        {"calories full but short", 100, 0, 30, 30, true, TutorialSourceType::EnergySource},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        capacity.Object().SetActive(row.capacitySource);
        // The capacity goes in before the amount, so the 199 calories of the fourth row are not
        // set while the third row's capacity of 100 still holds.
        meters->SetCalorieCapacity(row.calorieCapacity);
        meters->SetEnergy(row.energy);
        meters->SetCalorie(row.calorie);
        SequenceNavigation sequence(&Avatar(), world.Grids);
        EXPECT_EQ(sequence.ChooseSourceType(row.price), row.expected);
    }
}

TEST_F(GuideTest, SpotsAreTheNearestActiveOnesAndAnEmptyFoodSourceSendsToItsCreator) {
    // The avatar stands at (490, y, 470).
    AddSource(TutorialSourceType::EnergySource, {530, 0, 470});
    // 10 units from the avatar against 40 for the spot before it. The next one is just 1 unit away
    // but inactive, so this one wins.
    AddSource(TutorialSourceType::EnergySource, {500, 0, 470});
    AddSource(TutorialSourceType::EnergySource, {491, 0, 470}).Object().SetActive(false);
    // The nearest food source, about 11 units off, and empty. The guide does not go on to the full
    // one 50 units away but looks for a place that makes food.
    NavigationTutorialSource& food = AddSource(TutorialSourceType::FoodSource, {495, 0, 480}, true);
    AddSource(TutorialSourceType::FoodSource, {540, 0, 470});
    // Lies about 10 units from the empty source and the other creator about 27. Measured from the
    // avatar the result would be reversed, 20.9 against 20, so this pair shows from where the
    // distance is taken.
    NavigationTutorialSource& near = AddSource(TutorialSourceType::FoodCreationSource, {496, 0, 490});
    NavigationTutorialSource& far = AddSource(TutorialSourceType::FoodCreationSource, {470, 0, 470});
    SequenceNavigation sequence(&Avatar(), world.Grids);

    EXPECT_EQ(sequence.GetEnergyTarget(), (Vector3{500, 0, 470}));
    EXPECT_EQ(sequence.GetCalorieTarget(), (Vector3{496, 0, 490})) << "the creator nearest the empty source";
    // The sequence is already made, so this also shows that a spot's activity is looked up at each
    // request.
    near.Object().SetActive(false);
    EXPECT_EQ(sequence.GetCalorieTarget(), (Vector3{470, 0, 470}));
    far.Object().SetActive(false);
    // The zero vector is the value for having no goal, so a real goal cannot lie at the origin.
    EXPECT_EQ(sequence.GetCalorieTarget(), Vector3::Zero()) << "no goal: the arrow hides";
    food.IsEmpty = false;
    EXPECT_EQ(sequence.GetCalorieTarget(), (Vector3{495, 0, 480}));
    EXPECT_EQ(sequence.GetEnergyCapacityTarget(), Vector3::Zero());
}

TEST_F(GuideTest, TheArrowFollowsTheRouteStandsOverANearGoalAndHidesWithoutOne) {
    NavigationTutorialTarget& plotGoal = AddPlotGoal(4752, 0);
    NavigationTutorialTarget& corner = AddPlotGoal(4851, 5);
    NavigationTutorialTarget& machine = AddSpotGoal({491, 0.5f, 481.5f}, 10);
    machine.ArrowYOffset = {0, 2, 0};
    // The plot costs 40. With less energy the guide would lead to an earning spot and not to the
    // plot.
    meters->SetEnergy(60.0f);  // enough for the plot
    PlaceAvatarOn(4849);
    const Vector3 p = AvatarPosition();
    // The target of a plot goal is its sign, not the middle of the plot, so the expected positions
    // are built from the canvas.
    const Vector3 canvas = Plot(4752).Canvas->GetTransform().Position();
    MakeGuide();
    Steps(1);

    // Route (48,49) (47,50) (47,51) (47,52): the arrow turns toward plot 4750, not the goal.
    auto* sequence = guide->CurrentNavigation();
    ASSERT_TRUE(sequence->CurrentPath.has_value());
    // The route includes both the avatar's cell and the goal's. It may step diagonally and may end
    // on a closed plot but not cross one, so it goes down to row 47 instead of over the closed
    // plot 4850.
    EXPECT_EQ(*sequence->CurrentPath, (std::vector<GridCell>{{48, 49}, {47, 50}, {47, 51}, {47, 52}}));
    ASSERT_TRUE(ArrowShown());
    const Vector3 step = At(4750);
    // Points to the second cell of the route, with the same height part as in TurnToward.
    const Vector3 d{step.x - p.x, canvas.y + 1.0f, step.z - p.z};
    // The arrow floats beside the avatar: at the sign's height, raised by 1, then moved one unit
    // along the normalized direction.
    ExpectNear(ArrowPosition(), Vector3{p.x, canvas.y, p.z} + Vector3::Up() + d.Normalized());
    ExpectTurn(TurnToward(p, step, canvas.y));

    // Beside the goal's plot the route has two cells: the arrow turns to the goal itself.
    PlaceAvatarOn(4751);
    Steps(1);
    // With the avatar's cell and the goal's as the whole route, the next cell is the goal itself,
    // so the sign replaces the plot's middle as the point to turn to.
    EXPECT_EQ(sequence->CurrentPath->size(), 2u);
    ExpectTurn(TurnToward(AvatarPosition(), canvas, canvas.y));

    // Short of energy and with no spot to earn it, there is no goal.
    meters->SetEnergy(10.0f);
    // With 10 energy, no calories and a price of 40 the guide wants a food source. None exists
    // yet, so the target is zero and the arrow goes away.
    Steps(1);
    EXPECT_FALSE(ArrowShown());
    // With one, the route is computed afresh for it though the avatar stayed in its cell.
    AddSource(TutorialSourceType::FoodSource, At(4849) + Vector3{2, 0, 0});
    // The source was added after the sequence was made, so the sequence has to collect its sources
    // again.
    sequence->LoadTutorialSources();
    Steps(1);
    EXPECT_TRUE(ArrowShown());
    ASSERT_TRUE(sequence->CurrentPath.has_value());
    // Two units beside the middle of plot 4849 is still inside that plot, so the route ends in its
    // cell.
    EXPECT_EQ(sequence->CurrentPath->back(), (GridCell{48, 49}));

    // During an activity the arrow hides and an open goal plot is not completed by it.
    meters->SetEnergy(60.0f);
    Dispatcher().SetCurrentMinigame(game::MiniGames::Barbell);
    // Sets the state without going through OpenGrid, so that completing the goal is left to the
    // guide's own check on a later step.
    Plot(4752).SetIsOpen(true);
    Steps(1);
    EXPECT_FALSE(ArrowShown());
    EXPECT_FALSE(plotGoal.Completed);
    Dispatcher().SetCurrentMinigame(game::MiniGames::None);
    Steps(1);
    EXPECT_TRUE(plotGoal.Completed) << "the arrow completes the goal of a plot found open";
    EXPECT_EQ(NavigationTutorialTarget::ActiveTutorialTarget(), &corner);

    // A plot goal completed by its opening while a route to it is kept: the machine's goal after it is
    // led to directly, not along that route.
    PlaceAvatarOn(4749);
    Steps(1);
    ASSERT_TRUE(sequence->CurrentPath.has_value());
    // From 4749 over 4750 and diagonally to 4851, which is three cells.
    EXPECT_EQ(sequence->CurrentPath->size(), 3u);
    Dispatcher().SetCurrentMinigame(game::MiniGames::Barbell);
    // Opens the plot the regular way, and this completes its goal. The activity keeps the arrow
    // from updating meanwhile, so the route to 4851 is still held when the goal changes.
    world.Grids->OpenGrid(4851);
    RunFor(0.5);
    EXPECT_TRUE(corner.Completed);
    EXPECT_EQ(NavigationTutorialTarget::ActiveTutorialTarget(), &machine);
    Dispatcher().SetCurrentMinigame(game::MiniGames::None);
    Steps(1);
    // The old route ended at a plot that is no longer the goal. Kept, it would turn the arrow
    // toward plot 4750 and not toward the machine.
    EXPECT_FALSE(sequence->CurrentPath.has_value());
    ExpectTurn(TurnToward(AvatarPosition(), machine.GetTargetPosition(), 0.5f));
    EXPECT_EQ(PlayerData::Instance().CompletedTutorialsV113(), ",0,5");

    // Within 3 units (horizontally) the arrow stands over the goal, raised by its offset, pointing down.
    PlaceAvatarOn(4849, {0.5f, 0, 0});
    // The avatar is at x 490.5, z 480, and the goal 1 unit further in x and 1.5 in z at most, so
    // the distance stays well under 3.
    Steps(1);
    // The height is the goal's 0.5, plus the usual 1, plus the offset of 2, which makes 3.5. The
    // avatar's own position plays no part here.
    ExpectNear(ArrowPosition(), Vector3{491, 3.5f, 481.5f});
    EXPECT_NEAR(std::abs(engine::Quaternion::Dot(arrow->GetTransform().Rotation(),
                                                 engine::Quaternion::Euler(90.0f, 0.0f, 0.0f))),
                1.0f, 1e-4f);
}

TEST_F(GuideTest, TheIdleHintLeadsToTheCheapestPlotOnOffer) {
    EnableEndlessHint();
    MakeGuide();
    auto* endless = dynamic_cast<EndlessNavigation*>(guide->CurrentNavigation());
    ASSERT_NE(endless, nullptr);

    // The changes pile up, since all rows work on one world. The fourth row makes 4851 the
    // cheapest at 39.5, and the fifth keeps that price but turns it into a rewarded plot, so the
    // choice falls back to 4850 at 40.
    struct Row {
        const char* name;
        void (*change)(game::GridDictionary&);
        int expected;
    } rows[] = {
        // 4753 is cheaper but its sign is hidden; 4949 is a rewarded plot.
        {"equal prices: first in the plot table", [](game::GridDictionary&) {}, 4850},
        {"needs more opened plots", [](game::GridDictionary& g) { g.Find(4850)->PreRequiredGridAmount = 4; },
         4752},
        {"as many opened plots as it needs",
         [](game::GridDictionary& g) { g.Find(4850)->PreRequiredGridAmount = 3; }, 4850},
        {"strictly cheaper later", [](game::GridDictionary& g) { g.Find(4851)->RequiredMoney = 39.5f; },
         4851},
        {"rewarded plots are left out", [](game::GridDictionary& g) { g.Find(4851)->IsRewardedGrid = true; },
         4850},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The change comes before the question, because the cheapest plot is worked out from the
        // table at that moment.
        row.change(world.Grids->Grids);
        game::GridBehaviour* cheapest = endless->GetCheapestGrid();
        ASSERT_NE(cheapest, nullptr);
        EXPECT_EQ(cheapest->Id(), row.expected);
    }

    // The hint shows after 5 s without a meter change and points at the plot's sign once energy suffices.
    meters->SetEnergy(60.0f);
    Steps(240);  // 4.8 s
    EXPECT_FALSE(ArrowShown());
    // At 4.8 s the hint is just short of its 5 s. Any meter change restarts the wait, so another
    // 4.8 s pass without it, and the 30 steps after that bring the count to 5.4 s.
    meters->SetCalorie(5.0f);
    Steps(240);
    EXPECT_FALSE(ArrowShown()) << "a meter change starts the idle time again";
    Steps(30);
    EXPECT_TRUE(ArrowShown());
    EXPECT_EQ(endless->CurrentTargetGrid(), &Plot(4850));
    // The route ends on the plot for sale, though that plot is closed.
    EXPECT_EQ(endless->CurrentPath->back(), (GridCell{48, 50}));
    // A meter change also takes away a hint that is already showing.
    meters->SetEnergy(61.0f);
    Steps(1);
    EXPECT_FALSE(ArrowShown());
}

TEST_F(GuideTest, AnotherSpotOfTheSameKindWaitsForTheDelayAndAKindChangeDoesNot) {
    // The plot on offer is 4850 (40); with 10 energy the player must earn the rest.
    AddSource(TutorialSourceType::EnergySource, At(4749));
    AddSource(TutorialSourceType::EnergySource, At(4751));
    AddSource(TutorialSourceType::FoodSource, At(4849));
    meters->SetEnergy(10.0f);
    meters->SetCalorie(500.0f);
    // Made without the guide, so targets can be asked for one by one and no arrow update comes in
    // between.
    EndlessNavigation endless(nullptr, &Avatar(), world.Grids);
    endless.Begin();

    // The player lacks 30 energy and has 500 calories, so an energy spot is wanted, and the one on
    // the avatar's own plot is nearest.
    EXPECT_EQ(endless.GetTargetPosition(), At(4749)) << "the first spot shows at once";
    // The other energy spot is now the nearest. Both are of one kind, so the change has to wait,
    // which keeps the arrow from flipping as the avatar walks between them.
    PlaceAvatarOn(4751);
    EXPECT_EQ(endless.GetTargetPosition(), At(4749)) << "held back";
    EXPECT_FALSE(endless.CanChangeSource());
    Steps(95);  // 1.9 s
    EXPECT_EQ(endless.GetTargetPosition(), At(4749));
    // Brings the wait from 1.9 s to 2.1 s, past the delay of 2 s.
    Steps(10);
    EXPECT_TRUE(endless.CanChangeSource());
    EXPECT_EQ(endless.GetTargetPosition(), At(4751));

    // From energy to calories with no hold-back running: at once.
    meters->SetCalorie(0.0f);
    // No calories means food is wanted, a different kind of spot, and no wait is running that
    // could hold it back.
    EXPECT_EQ(endless.GetTargetPosition(), At(4849));
    // During a hold-back the old spot stays, and the one shown after it is the one computed last.
    meters->SetCalorie(500.0f);
    EXPECT_EQ(endless.GetTargetPosition(), At(4751));
    PlaceAvatarOn(4749);
    EXPECT_EQ(endless.GetTargetPosition(), At(4751));
    // A change of kind is immediate only when no wait is running; during one it is held back as
    // well.
    meters->SetCalorie(0.0f);
    EXPECT_EQ(endless.GetTargetPosition(), At(4751));
    Steps(110);
    // The wait was started by the move toward plot 4749, but what appears after it is the food
    // spot, the latest result and not the one that began the delay.
    EXPECT_EQ(endless.GetTargetPosition(), At(4849));

    // Energy for the plot ends any hold-back at once.
    meters->SetCalorie(500.0f);
    EXPECT_EQ(endless.GetTargetPosition(), At(4749));
    PlaceAvatarOn(4751);
    EXPECT_EQ(endless.GetTargetPosition(), At(4749));
    EXPECT_FALSE(endless.CanChangeSource());
    // Exactly the price, which counts as enough. The target turns from an earning spot to the
    // plot's sign although the wait had just begun.
    meters->SetEnergy(40.0f);
    EXPECT_EQ(endless.GetTargetPosition(), Plot(4850).Canvas->GetTransform().Position());
    EXPECT_TRUE(endless.CanChangeSource());
    // The delay runs as a coroutine under this key. It has to be stopped as well, or it would
    // still be running after the wait was declared over.
    EXPECT_FALSE(ZantraCoroutine::CoroutineController::IsCoroutineRunning(EndlessNavigation::RoutineKey));
}

// The avatar walks where the arrow turns it, 5 units a second, until the arrow stands over the goal.
class GuideWalkTest : public GuideTest {
  protected:
    void FollowArrow(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The arrow's forward direction is flattened to the ground, so the avatar keeps its
            // height while walking.
            const Vector3 forward = arrow->GetTransform().Rotation() * Vector3::Forward();
            const Vector3 heading{forward.x, 0.0f, forward.z};
            // An arrow standing over its goal points down and leaves almost nothing after
            // flattening, so the length check is what makes the avatar stop there. It also keeps a
            // near-zero vector from being normalized.
            if (ArrowShown() && heading.Magnitude() > 0.5f) {
                engine::Transform& avatar = Avatar().GetTransform();
                // One step lasts 0.02 s, so 0.1 units per step give the 5 units a second.
                avatar.SetPosition(avatar.Position() + heading.Normalized() * 0.1f);
            }
            // Runs even when the avatar stands still, so the buying and the hand-over have time to
            // take place.
            Steps(1);
        }
    }
};

TEST_F(GuideWalkTest, FollowingTheArrowReachesTheGoalPlotWhichTheAvatarBuys) {
    NavigationTutorialTarget& goal = AddPlotGoal(4752, 0);
    // Enough for the goal plot at 40, so the guide leads there directly and not to an earning spot
    // first.
    meters->SetEnergy(60.0f);
    MakeGuide();
    Steps(1);
    ASSERT_TRUE(guide->CurrentNavigation()->CurrentPath.has_value());
    EXPECT_EQ(guide->CurrentNavigation()->CurrentPath->size(), 4u) << "along row 47, over 4750 and 4751";
    // 1500 steps are 30 s. The 30 units to the plot take about 6 s, and the remainder is for the
    // purchase.
    FollowArrow(1500);

    EXPECT_TRUE(Plot(4752).IsOpen());
    // The purchase takes the whole price of 40 from the 60 given at the start.
    EXPECT_NEAR(meters->Energy(), 20.0f, 1e-3f);
    EXPECT_TRUE(goal.Completed);
    EXPECT_EQ(PlayerData::Instance().CompletedTutorialsV113(), ",0");
    EXPECT_NE(dynamic_cast<EndlessNavigation*>(guide->CurrentNavigation()), nullptr);
    // The idle hint is off, so no arrow leads the avatar away after the purchase and it has to be
    // still near the middle of plot 4752.
    EXPECT_LT(std::hypot(AvatarPosition().x - 520.0f, AvatarPosition().z - 470.0f), 6.0f);
}

}  // namespace
