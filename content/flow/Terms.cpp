#include "content/flow/Terms.h"

#include <string>

#include "platform/localisation/Localisation.h"

namespace content {

namespace {

struct TermRow {
    const char* Term;
    const char* English;
};

constexpr TermRow kTerms[] = {
    {"Tutorial/lift", "Tap to lift!"},
    {"Tutorial/sit-up", "Tap for sit-ups!"},
    {"Tutorial/push-up", "Tap for push-ups!"},
    {"Tutorial/skip", "Tap to skip!"},
    {"Tutorial/climb", "Tap to climb!"},
    {"Tutorial/shake", "Tap to shake the tree!"},
    // The gym-goers' ten lines.
    {"NPC/npc-0", "No pain, no gain!"},
    {"NPC/npc-1", "One more rep!"},
    {"NPC/npc-2", "Feel the burn!"},
    {"NPC/npc-3", "Leg day again..."},
    {"NPC/npc-4", "Have you tried the rope?"},
    {"NPC/npc-5", "Water, then weights."},
    {"NPC/npc-6", "Look at those muscles!"},
    {"NPC/npc-7", "Keep moving!"},
    {"NPC/npc-8", "Candy is fuel, right?"},
    {"NPC/npc-9", "Stronger every day!"},
    {"NPC/PTBurn", "Let's burn those calories!"},
    {"NPC/PTGetCalorie", "Eat something first, then come back!"},
    {"Region", "Region"},
    // Each "X" becomes the day's number.
    {"NewDayPopup/DAY 1", "DAY X"},
};

// The region cards' numbers, "Number1" on; more than the map's regions, so a region added to the map
// has its header.
constexpr int kRegionNumbers = 9;

}  // namespace

void RegisterTerms() {
    auto& localisation = platform::DefaultLocalisation::Instance();
    for (const char* code : {"en", "en-US"}) {
        for (const TermRow& row : kTerms) localisation.AddTerm(row.Term, code, row.English);
        for (int n = 1; n <= kRegionNumbers; ++n)
            localisation.AddTerm("Number" + std::to_string(n), code, std::to_string(n));
    }
}

}  // namespace content
