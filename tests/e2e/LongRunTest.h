#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace e2e {

// Thirty simulated minutes from one start time, at the game's own frame rate (60 a second).
inline constexpr const char* kThirtyMinutes = "--seconds 1800 --utc-start 2026-03-01T08:00:00Z";

// Runs of `tondera run`, each in a process of its own, in a scratch directory of the test's.
class LongRunTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `tondera run` with the arguments (shell words), its data in <dataDir>/ (default: <name>/) and
    // what it saved in <name>.json; the exit code. The output is kept for Log and the wall time printed.
    int Run(const std::string& name, const std::string& arguments, const std::string& dataDir = "");
    // Calls the runs, as many at once as the test may keep going (TONDERA_E2E_PROCESSES, at most
    // TONDERA_JOBS), and returns when all are done.
    static void Together(const std::vector<std::function<void()>>& runs);

    std::string Log(const std::string& name) const;
    // Whether the run's summary shows the main scene (either map) under the in-game panel: the game passed
    // its start-up and the backend's gate.
    bool ReachedTheGame(const std::string& name) const;
    // The whole number after the label in the run's summary ("player level ", "reports sent "), -1 when
    // the summary has none.
    int Figure(const std::string& name, const std::string& label) const;
    // The saved-state document of the run, "(no state written)" when there is none.
    std::string SavedState(const std::string& name) const;

    // Every kind of activity, by the names the summary gives them.
    static const std::vector<std::string>& ActivityKinds();
    // The kinds of activity missing from the summary's list after the label ("activities played ", "paid
    // by "), in the order of ActivityKinds(); every kind when the summary has no such list.
    std::vector<std::string> KindsMissing(const std::string& name, const std::string& label) const;
    // The whole road of a journey, from the run's summary: every kind of activity paid at least once but the
    // ones `unpaid` names, the second region unlocked and the journey's end reached (the world's reset).
    void ExpectTheWholeRoad(const std::string& name, const std::vector<std::string>& unpaid = {}) const;

    std::filesystem::path root;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> outputs_;
};

}  // namespace e2e
