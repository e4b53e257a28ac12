/*
 * Starts the app in child processes and judges a run by the text it printed and the state it
 * saved. Run stores the output under the run's name, and the checks look it up by that name
 * through Log, so a run must finish before it is checked. Together may call Run from several
 * threads, and the mutex guards the output map they share. SetUp and TearDown create and delete
 * the scratch directory around a test.
 */
#include "tests/e2e/LongRunTest.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <thread>

#include "tests/app/AppProcess.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Unset, non-numeric, zero and negative values all give the fallback. Together steps by the
// result, so a 0 coming through would keep its loop from advancing.
int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

}  // namespace

void LongRunTest::SetUp() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes running side by side out of one another's directories.
    root = fs::temp_directory_path() /
           ("tondera-e2e-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
}

void LongRunTest::TearDown() {
    fs::remove_all(root);
}

int LongRunTest::Run(const std::string& name, const std::string& arguments, const std::string& dataDir) {
    const auto start = std::chrono::steady_clock::now();
    const apptest::Outcome outcome = apptest::RunApp(
        arguments + " --data-dir " + apptest::Quoted(root / (dataDir.empty() ? name : dataDir)) +
        " --state-out " + apptest::Quoted(root / (name + ".json")));
    std::printf("%s: %.1f s wall\n", name.c_str(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::fflush(stdout);
    // Locked only after the app has ended, so runs on other threads can overlap. A repeated name
    // replaces the earlier output.
    std::lock_guard lock(mutex_);
    outputs_[name] = outcome.output;
    return outcome.exitCode;
}

void LongRunTest::Together(const std::vector<std::function<void()>>& runs) {
    // Without the variables this is min(1, 1048576), one run at a time; 4 processes with 2 jobs
    // gives 2.
    const int atOnce =
        std::min(FromEnvironment("TONDERA_E2E_PROCESSES", 1), FromEnvironment("TONDERA_JOBS", 1 << 20));
    // Goes in batches: 5 runs at 2 give 2, 2 and 1, and a batch waits for its slowest run.
    for (std::size_t first = 0; first < runs.size(); first += static_cast<std::size_t>(atOnce)) {
        std::vector<std::thread> going;
        for (std::size_t i = first; i < std::min(runs.size(), first + static_cast<std::size_t>(atOnce)); ++i)
            going.emplace_back(runs[i]);
        for (auto& run : going) run.join();
    }
}

std::string LongRunTest::Log(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const auto it = outputs_.find(name);
    return it == outputs_.end() ? std::string() : it->second;
}

bool LongRunTest::ReachedTheGame(const std::string& name) const {
    static const std::regex summary("tondera: scene (Main|V118Scene), panel InGamePanel\n");
    return std::regex_search(Log(name), summary);
}

int LongRunTest::Figure(const std::string& name, const std::string& label) const {
    // The summary is the last thing a run prints.
    const std::string log = Log(name);
    const auto at = log.rfind(label);
    if (at == std::string::npos) return -1;
    const char* digits = log.c_str() + at + label.size();
    // "player level 12" with the label "player level " gives 12; a label followed by anything but
    // a digit, a minus sign included, gives -1.
    return std::isdigit(static_cast<unsigned char>(*digits)) ? std::atoi(digits) : -1;
}

const std::vector<std::string>& LongRunTest::ActivityKinds() {
    static const std::vector<std::string> kinds{"WalkingPad", "Boxing",     "GymCenter",   "Barbell",
                                                "CandyTree",  "WallClimb",  "RopeJump",    "Farm",
                                                "Animal",     "RandomCoin", "GatoradeFarm"};
    return kinds;
}

std::vector<std::string> LongRunTest::KindsMissing(const std::string& name, const std::string& label) const {
    // The list runs to the line's end, or to its ")" after a count ("activities played 9 (A, B), ...").
    const std::string log = Log(name);
    const auto at = log.rfind(label);
    std::string list;
    if (at != std::string::npos) {
        list = log.substr(at + label.size(), log.find('\n', at) - at - label.size());
        // "9 (A, B), ..." is cut to "A, B"; the leading digit tells a count from a plain list of
        // names.
        if (const auto open = list.find(" ("); open != std::string::npos && std::isdigit(list[0]))
            list = list.substr(open + 2, list.find(')') - open - 2);
    }
    std::vector<std::string> named;
    for (std::size_t start = 0; start < list.size();) {
        // "A, B" gives "A", then from position 3 "B"; after the last name the end of the list
        // stands in for the comma.
        const auto comma = std::min(list.find(", ", start), list.size());
        named.push_back(list.substr(start, comma - start));
        start = comma + 2;
    }
    std::vector<std::string> missing;
    for (const std::string& kind : ActivityKinds())
        if (std::find(named.begin(), named.end(), kind) == named.end()) missing.push_back(kind);
    return missing;
}

void LongRunTest::ExpectTheWholeRoad(const std::string& name, const std::vector<std::string>& unpaid) const {
    // Compared for equality, so a kind named in unpaid that was paid after all fails too, and
    // unpaid must follow the order of ActivityKinds().
    EXPECT_EQ(KindsMissing(name, "paid by "), unpaid) << Log(name);
    // A label missing from the summary gives -1 and so fails these two checks.
    EXPECT_GE(Figure(name, "most regions unlocked "), 2) << Log(name);
    EXPECT_GE(Figure(name, "journeys ended "), 1) << Log(name);
}

std::string LongRunTest::SavedState(const std::string& name) const {
    const std::string state = apptest::ReadText(root / (name + ".json"));
    return state.empty() ? "(no state written)" : state;
}

}  // namespace e2e
