/*
 * Covers small, unrelated helpers: flag tests, input timestamps, random picks, shuffling, slicing,
 * identity search and alpha replacement. The list tests mostly fix the limits, where end indices
 * are exclusive and bad ranges throw. Random draws come from the engine's global generator, so a
 * test that needs a repeatable order has to seed it first. The input times follow the fixture's
 * clock and change with the time scale.
 */
#include <map>
#include <memory>

#include "engine/core/Random.h"
#include "foundation/helpers/BitmaskFlagExtensions.h"
#include "foundation/helpers/ColorExtensions.h"
#include "foundation/helpers/LastInputTimeHelper.h"
#include "foundation/helpers/ListExtensions.h"
#include "tests/support/EngineFixture.h"

namespace {
using Game::Scripts::Extensions::BitmaskFlagExtensions;
using Game::Scripts::Extensions::ColorExtensions;
using Game::Scripts::Extensions::ListExtensions;
using Game::Scripts::Helpers::LastInputTimeHelper;

class GameHelpersTest : public testsupport::EngineTest {};

enum class Parts : int { None = 0, Head = 1, Arms = 2, Legs = 4, Limbs = Arms | Legs };

TEST_F(GameHelpersTest, BitmaskContainsWhenAnyBitIsShared) {
    struct Case {
        Parts flags, flag;
        bool expected;
    };
    // Arms (2) against Limbs (6) is true although only one of the two limb bits is set, since 2 &
    // 6 is not zero. None shares no bit with anything, not even with itself, and -1 has every bit
    // set.
    for (const Case& c :
         {Case{Parts::Head, Parts::None, false}, Case{Parts::None, Parts::None, false},
          Case{Parts::Limbs, Parts::Arms, true}, Case{Parts::Arms, Parts::Limbs, true},
          Case{Parts::Head, Parts::Limbs, false}, Case{static_cast<Parts>(-1), Parts::Legs, true}})
        EXPECT_EQ(BitmaskFlagExtensions::Contains(c.flags, c.flag), c.expected)
            << static_cast<int>(c.flags) << " & " << static_cast<int>(c.flag);
}

TEST_F(GameHelpersTest, LastInputTimesFollowScaledGameTime) {
    LastInputTimeHelper helper;
    EXPECT_FLOAT_EQ(helper.LastInputTime(), 0.0f);
    RunFor(1.0, 0.25);
    helper.RecordTapInput();
    helper.RecordUIInput();
    EXPECT_FLOAT_EQ(helper.LastTapTime(), 1.0f);
    EXPECT_FLOAT_EQ(helper.LastInputTime(), 0.0f);  // a tap alone is not an input

    helper.RecordMove();
    // A move counts as an input as well, so both times are stamped.
    EXPECT_FLOAT_EQ(helper.LastInputTime(), 1.0f);
    EXPECT_FLOAT_EQ(helper.LastInputMoveTime(), 1.0f);

    engine::Time::SetTimeScale(0.5f);
    RunFor(2.0, 0.25);
    // Two unscaled seconds at half speed add one scaled second: 1.0 + 2.0 * 0.5 = 2.0.
    EXPECT_FLOAT_EQ(helper.CurrentTime(), 2.0f);
    EXPECT_FLOAT_EQ(helper.TimePassedFromLastInput(), 1.0f);
    EXPECT_FLOAT_EQ(helper.TimePassedFromLastUIInput(), 1.0f);
    helper.RecordInput();
    EXPECT_FLOAT_EQ(helper.TimePassedFromLastInput(), 0.0f);
    // A plain input does not touch the move time.
    EXPECT_FLOAT_EQ(helper.LastInputMoveTime(), 1.0f);
}

TEST_F(GameHelpersTest, RandomElementWithPredicateFallsBackToAnUntestedDraw) {
    std::vector<int> list = {1, 3, 5, 7};
    int tested = 0;
    // No element is even, so the predicate fails until the draws are used up. An element comes
    // back all the same, so a caller cannot rely on the result meeting its predicate.
    int& picked = ListExtensions::GetRandomElement<int>(list, [&](const int& v) {
        ++tested;
        return v % 2 == 0;
    });
    EXPECT_EQ(tested, ListExtensions::MaxPredicateDraws);
    EXPECT_EQ(picked % 2, 1);

    for (int i = 0; i < 50; ++i) {
        // Only one element in four matches, so this holds because 5 turns up before the draws run
        // out.
        EXPECT_EQ(ListExtensions::GetRandomElement<int>(list, [](const int& v) { return v == 5; }), 5);
        // The range is start inclusive, end exclusive: indices 1 and 2, the values 3 and 5.
        int ranged = ListExtensions::GetRandomElement(list, 1, 3);
        EXPECT_TRUE(ranged == 3 || ranged == 5) << ranged;
    }
}

TEST_F(GameHelpersTest, RandomElementOfNothingIsAnError) {
    std::vector<int> empty;
    std::vector<int> list = {1, 2, 3};
    EXPECT_THROW(ListExtensions::GetRandomElement(empty), std::out_of_range);
    // An empty range throws just as an empty list does, as there is nothing to return a reference
    // to.
    EXPECT_THROW(ListExtensions::GetRandomElement(list, 2, 2), std::out_of_range);
    EXPECT_THROW(ListExtensions::GetRandomElement(list, -1, 2), std::out_of_range);
    EXPECT_THROW(ListExtensions::GetRandomElement(list, 0, 4), std::out_of_range);
}

TEST_F(GameHelpersTest, ShuffleIsAPermutationAndDeterministicPerSeed) {
    std::vector<int> empty, one = {9};
    ListExtensions::Shuffle(empty);
    ListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});

    auto shuffled = [](std::uint32_t seed) {
        // Seeding inside the lambda makes each result depend on the seed alone, not on earlier
        // draws.
        engine::Random::InitState(seed);
        std::vector<int> v = {0, 1, 2, 3, 4, 5, 6, 7};
        ListExtensions::Shuffle(v);
        return v;
    };
    auto a = shuffled(7);
    EXPECT_EQ(a, shuffled(7));
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    // Every position can receive every element (the draw includes i itself and the last index).
    std::map<std::pair<int, int>, int> seen;
    for (std::uint32_t seed = 1; seed < 400; ++seed) {
        auto v = shuffled(seed);
        for (int i = 0; i < 8; ++i) ++seen[{i, v[static_cast<std::size_t>(i)]}];
    }
    // 8 positions times 8 elements. A shuffle that could never leave an element in place would
    // miss the 8 pairs with equal numbers.
    EXPECT_EQ(seen.size(), 64u);
}

TEST_F(GameHelpersTest, SubsetTakesItsSecondArgumentAsAnEndIndex) {
    const std::vector<int> list = {10, 11, 12, 13, 14};
    EXPECT_EQ(ListExtensions::Subset(list, 1, 3), (std::vector<int>{11, 12}));
    EXPECT_EQ(ListExtensions::Subset(list, 0, 5), list);
    EXPECT_TRUE(ListExtensions::Subset(list, 3, 3).empty());
    // A start beyond the end gives an empty list as long as both lie within bounds; only an index
    // outside the list throws.
    EXPECT_TRUE(ListExtensions::Subset(list, 4, 2).empty());
    EXPECT_THROW(ListExtensions::Subset(list, 2, 6), std::out_of_range);
    EXPECT_THROW(ListExtensions::Subset(list, -1, 2), std::out_of_range);
}

TEST_F(GameHelpersTest, IndexOfComparesIdentityNotEquality) {
    auto a = std::make_shared<std::string>("a");
    auto b = std::make_shared<std::string>("b");
    std::vector<std::shared_ptr<std::string>> shared = {a, b, a};
    // The same pointer is stored at 0 and 2, and the first match wins.
    EXPECT_EQ(ListExtensions::IndexOf(shared, a), 0);
    EXPECT_EQ(ListExtensions::IndexOf(shared, b), 1);
    EXPECT_EQ(ListExtensions::IndexOf(shared, std::make_shared<std::string>("b")), -1);

    std::vector<std::string*> raw = {b.get(), a.get()};
    EXPECT_EQ(ListExtensions::IndexOf(raw, a.get()), 1);

    std::vector<std::string> values = {"x", "y"};
    const std::string equal = "y";
    // For plain values identity means the address: an equal string stored elsewhere is not found,
    // while a reference to the element itself is. The argument must therefore reach the search by
    // reference.
    EXPECT_EQ(ListExtensions::IndexOf(values, equal), -1);
    EXPECT_EQ(ListExtensions::IndexOf(values, values[1]), 1);
}

TEST_F(GameHelpersTest, AlphaReplacesOnlyTheAlpha) {
    EXPECT_EQ(ColorExtensions::Alpha({0.1f, 0.2f, 0.3f, 1.0f}, 0.25f),
              (engine::Color{0.1f, 0.2f, 0.3f, 0.25f}));
}

}  // namespace
