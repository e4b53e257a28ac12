/*
 * Checks that state held in ProcessLocal returns to its starting value on ProcessState::ResetAll,
 * whether it is default-made, made by a function or cleaned in place. Each state is a static
 * inside an accessor function, so it comes into being at the first call, and that moment also
 * decides its place in the reset order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ProcessState.h"

namespace {

using engine::ProcessLocal;
using engine::ProcessState;

struct Counters {
    int hits = 0;
    std::string name = "fresh";
};

Counters& Plain() {
    static ProcessLocal<Counters> state;
    return *state;
}

int gMade = 0;
Counters& Made() {
    // The made name differs from the default "fresh", so the test can tell a repeated call of this
    // function from plain default construction.
    static ProcessLocal<Counters> state([] {
        ++gMade;
        return Counters{0, "made"};
    });
    return *state;
}

// Keeps its list: callers hold on to it and compare against it.
std::shared_ptr<std::vector<int>>& Kept() {
    static ProcessLocal<std::shared_ptr<std::vector<int>>> list(
        [] { return std::make_shared<std::vector<int>>(); },
        [](std::shared_ptr<std::vector<int>>& l) { l->clear(); });
    return *list;
}

TEST(ProcessLocalTest, EachFormComesBackToItsStart) {
    Plain().hits = 3;
    Plain().name = "changed";
    Made().hits = 4;
    Made().name = "changed";
    // A copy of the pointer, so the later comparison shows that the very same list survived and
    // was only emptied.
    const auto held = Kept();
    held->push_back(1);

    ProcessState::ResetAll();

    EXPECT_EQ(Plain().hits, 0);
    EXPECT_EQ(Plain().name, "fresh");
    EXPECT_EQ(Made().hits, 0);
    EXPECT_EQ(Made().name, "made");
    EXPECT_EQ(Kept(), held);
    EXPECT_TRUE(held->empty());
}

int gUnusedMade = 0;
Counters& NeverUsed() {
    static ProcessLocal<Counters> state([] {
        ++gUnusedMade;
        return Counters{};
    });
    return *state;
}

TEST(ProcessLocalTest, StateNeverUsedIsNeitherMadeNorReset) {
    ProcessState::ResetAll();
    ProcessState::ResetAll();
    // Two resets made nothing, because the static does not exist until NeverUsed is called.
    EXPECT_EQ(gUnusedMade, 0);
    (void)NeverUsed();
    EXPECT_EQ(gUnusedMade, 1);
    ProcessState::ResetAll();
    // Once in use, the value is made again during the reset itself, not at the next access.
    EXPECT_EQ(gUnusedMade, 2);
}

// The outer value is made from the inner one, so the inner registers first and is reset after the outer:
// the outer's reset still sees the inner as it was.
std::vector<std::string> gSeenByOuterReset;
Counters& Inner() {
    static ProcessLocal<Counters> state;
    return *state;
}
Counters& Outer() {
    static ProcessLocal<Counters> state(
        [] {
            return Counters{Inner().hits, "outer"};
        },
        [](Counters& outer) {
            gSeenByOuterReset.push_back(Inner().name);
            // A state with its own reset function is left as that function sets it; the name
            // becomes "fresh" here, not "outer".
            outer = Counters{};
        });
    return *state;
}

TEST(ProcessLocalTest, StateMadeFromOtherStateIsResetFirst) {
    (void)Outer();
    // Changed after Outer was made. Had the inner state been reset first, the outer's reset would
    // have recorded "fresh".
    Inner().name = "in use";
    ProcessState::ResetAll();
    ASSERT_EQ(gSeenByOuterReset.size(), 1u);
    EXPECT_EQ(gSeenByOuterReset[0], "in use");
    EXPECT_EQ(Inner().name, "fresh");
}

}  // namespace
