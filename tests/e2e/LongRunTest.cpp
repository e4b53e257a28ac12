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

int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

}  // namespace

void LongRunTest::SetUp() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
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
    std::lock_guard lock(mutex_);
    outputs_[name] = outcome.output;
    return outcome.exitCode;
}

void LongRunTest::Together(const std::vector<std::function<void()>>& runs) {
    const int atOnce =
        std::min(FromEnvironment("TONDERA_E2E_PROCESSES", 1), FromEnvironment("TONDERA_JOBS", 1 << 20));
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
    return std::isdigit(static_cast<unsigned char>(*digits)) ? std::atoi(digits) : -1;
}

std::string LongRunTest::SavedState(const std::string& name) const {
    const std::string state = apptest::ReadText(root / (name + ".json"));
    return state.empty() ? "(no state written)" : state;
}

}  // namespace e2e
