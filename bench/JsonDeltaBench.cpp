// The player-data delta side by side with the reference peer (tests/peer): one node process runs for the
// whole benchmark, and each measurement takes turns, a batch of ours and then the same number of the
// peer's on the same case, over several rounds, so that both sides meet the same machine load. The cases
// are the game's export of its 41 statistics with its long texts, generated player-data documents of about
// 5 KB and 200 KB, and long texts with one small edit (our text patch against the peer's text library).
//
// Each benchmark's time is our median time per operation; its counters are the peer's ("peer_ns") and the
// ratio peer / ours ("peer_vs_ours", above 1: ours is faster). The peer is found in TONDERA_PEER_DIR when
// that is set, else in the source tree's tests/peer, wherever the benchmark is started from.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/Interleaved.h"
#include "foundation/json/JsonDiffPatch.h"
#include "foundation/json/TextPatch.h"
#include "game/core/config/GameConfig.h"
#include "game/core/player/StatKeys.h"

#ifndef TONDERA_PEER_DIR
#error "TONDERA_PEER_DIR must name the folder of the reference peer"
#endif

namespace {

using foundation::json::Json;
using foundation::json::JsonDiffPatch;
using foundation::json::TextPatch;
namespace fs = std::filesystem;

// ---- the cases ----

struct Case {
    std::string Id;
    bool IsText = false;
    Json Left;
    Json Right;
    Json Delta;
    std::string Before;
    std::string After;
    std::string Patch;
};

std::string Join(const std::vector<std::string>& parts, char separator) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) {
            out += separator;
        }
        out += part;
    }
    return out;
}

std::string PlotList(std::mt19937_64& rng, std::size_t count) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < count; ++i) {
        ids.push_back(std::to_string(100 * (1 + rng() % 30) + rng() % 30));
    }
    return Join(ids, ',');
}

// "id:price/..." with the entries of the given plots taken out, as buying a plot does.
std::string WithoutPrices(const std::string& prices, const std::set<std::string>& bought) {
    std::vector<std::string> kept;
    std::size_t from = 0;
    while (from < prices.size()) {
        const std::size_t end = std::min(prices.find('/', from), prices.size());
        const std::string entry = prices.substr(from, end - from);
        if (!entry.empty() && !bought.contains(entry.substr(0, entry.find(':')))) {
            kept.push_back(entry);
        }
        from = end + 1;
    }
    return Join(kept, '/') + "/";
}

std::string IntList(const std::vector<int>& values) {
    std::vector<std::string> parts;
    for (const int v : values) {
        parts.push_back(std::to_string(v));
    }
    return "[" + Join(parts, ',') + "]";
}

// The game's synced export of a late session, in export order, and the next session's: meters, coins,
// times and counters move, two plots open (their ids appended to the opened list, their prices gone from
// the remaining prices), three trees' candy counts change, a tutorial completes and a rewarded plot is used.
Case MakeExport() {
    using game::StatKeys;
    std::mt19937_64 rng(0xE3907);
    const std::string& prices = game::GameConfig::DefaultLandPrices();
    std::vector<std::string> plots;
    for (std::size_t from = 0; from < prices.size();) {
        const std::size_t end = std::min(prices.find('/', from), prices.size());
        if (end > from) {
            plots.push_back(prices.substr(from, prices.find(':', from) - from));
        }
        from = end + 1;
    }
    // Two journeys done and every second plot of this one open: the opened list holds them all, in the
    // order they opened (the game appends, it never sorts).
    std::vector<std::string> opened = {"4749", "4849", "4850", "5951"};
    for (int journey = 0; journey < 2; ++journey) {
        opened.insert(opened.end(), plots.begin(), plots.end());
    }
    std::set<std::string> bought;
    for (std::size_t i = 0; i < plots.size(); i += 2) {
        opened.push_back(plots[i]);
        bought.insert(plots[i]);
    }
    std::vector<int> candyCounts(160);
    std::vector<int> candyIndexes(160);
    for (std::size_t i = 0; i < candyCounts.size(); ++i) {
        candyCounts[i] = static_cast<int>(rng() % 12);
        candyIndexes[i] = static_cast<int>(1000 + rng() % 9000);
    }
    std::vector<std::string> tutorials;
    for (int i = 0; i < 24; ++i) {
        tutorials.push_back("Tutorial_" + std::to_string(i) + "_Step" + std::to_string(rng() % 9));
    }
    std::vector<std::string> rewarded;
    for (int i = 0; i < 30; ++i) {
        rewarded.push_back(plots[rng() % plots.size()] + ":" + std::to_string(1 + rng() % 3));
    }

    auto exportOf = [&](int session) {
        const double s = session;
        Json j = Json::object();
        j[StatKeys::PlayerLevel] = 37 + session;
        j[StatKeys::FirstLevelCompleted] = true;
        j[StatKeys::Vibration] = true;
        j[StatKeys::OpenedGrids] = Join(opened, ',');
        j[StatKeys::Energy] = 212.5 + 17.25 * s;
        j[StatKeys::EnergyCapacity] = 450;
        j[StatKeys::Calorie] = 96.75 - 11.5 * s;
        j[StatKeys::CalorieCapacity] = 220;
        j[StatKeys::Fatness] = 3.5 + s;
        j[StatKeys::GridPrices] = prices;
        j[StatKeys::GridsRemainingPrices] = WithoutPrices(prices, bought);
        j[StatKeys::QuitTime] = 638512345678901234LL + static_cast<std::int64_t>(session) * 36000000000LL;
        j[StatKeys::TreeCandyCounts] = IntList(candyCounts);
        j[StatKeys::TreeCandyIndexes] = IntList(candyIndexes);
        j[StatKeys::Worker1Level] = 6;
        j[StatKeys::Worker2Level] = 4;
        j[StatKeys::Worker3Level] = 2 + session;
        j[StatKeys::BarnLevel] = 5;
        j[StatKeys::SweetStorageLevel] = 7;
        j[StatKeys::MeatStorageLevel] = 6;
        j[StatKeys::EnergyStorageLevel] = 5;
        j[StatKeys::CalorieStorageLevel] = 4;
        j[StatKeys::CoinAmount] = "{\"m\":" + std::to_string(4.25 + 1.5 * s).substr(0, 4) + ",\"e\":9}";
        j[StatKeys::StoredCandyAmount] = 1250.5 + 75.0 * s;
        j[StatKeys::StoredMeatAmount] = 640.25 + 20.0 * s;
        j[StatKeys::GridsRewardedOpenRemainings] = Join(rewarded, '/');
        j[StatKeys::GridsRewardedOpenInitials] = Join(rewarded, '/');
        j[StatKeys::CompletedTutorials] = Join(tutorials, ',');
        j[StatKeys::CompletedTutorialsV113] = Join(tutorials, ',');
        j[StatKeys::LastPosition] = "[" + std::to_string(12.5 + s) + ",0," + std::to_string(-30.25 - s) + "]";
        j[StatKeys::ScooterRemainingTime] = 14.5 * s;
        j[StatKeys::FreeRewardedWatched] = session > 0;
        j[StatKeys::ScooterUsedFirstTime] = true;
        j[StatKeys::GridColorIndex] = 3;
        j[StatKeys::SelectedLanguageIndex] = 2;
        j[StatKeys::DeviceLanguageTaken] = 1;
        j[StatKeys::IsRewardedLandAdded] = true;
        j[StatKeys::DoubleRewardCounter] = 11 + session;
        j[StatKeys::Day] = 58 + session;
        j[StatKeys::CalorieBurn] = 18230 + 410 * session;
        j[StatKeys::WalkingDistance] = 92314.75 + 1203.5 * s;
        return j;
    };
    Case c;
    c.Id = "export";
    c.Left = exportOf(0);
    // The session's changes.
    std::set<std::string> boughtNow = bought;
    for (const std::size_t plot : {plots.size() / 3 + 1, plots.size() / 2 + 1}) {
        opened.push_back(plots[plot | 1]);
        boughtNow.insert(plots[plot | 1]);
    }
    for (const std::size_t tree : {41, 87, 130}) {
        candyCounts[tree] = (candyCounts[tree] + 5) % 12;
    }
    tutorials.insert(tutorials.begin() + 15, "Tutorial_Scooter_Step2");
    rewarded[17].back() = rewarded[17].back() == '1' ? '2' : '1';
    c.Right = exportOf(1);
    c.Right[game::StatKeys::GridsRemainingPrices] = WithoutPrices(prices, boughtNow);
    c.Right[game::StatKeys::GridsRewardedOpenInitials] = c.Left[game::StatKeys::GridsRewardedOpenInitials];
    c.Right[game::StatKeys::CompletedTutorialsV113] = c.Left[game::StatKeys::CompletedTutorialsV113];
    c.Delta = *JsonDiffPatch().Diff(c.Left, c.Right);
    return c;
}

// Generated exports of the synced stats: scalar stats, date ticks, text stats holding delimited lists,
// dictionary and list stats; the second document is the next session's export.
Case MakePlayerData(std::size_t targetBytes, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    Json left = Json::object();
    std::size_t group = 0;
    while (left.dump().size() < targetBytes) {
        const std::string g = std::to_string(group++);
        left["CoinAmount" + g] =
            Json{{"m", 1.25 + static_cast<double>(rng() % 800) / 100.0}, {"e", rng() % 40}};
        left["Energy" + g] = static_cast<double>(rng() % 100000) / 4.0;
        left["PlayerLevel" + g] = rng() % 300;
        left["LastQuit" + g] = 638500000000000000LL + static_cast<std::int64_t>(rng() % 1000000000000ULL);
        left["Vibration" + g] = (rng() % 2) == 0;
        left["OpenedPlots" + g] = PlotList(rng, 20 + rng() % 60);
        left["PlotPrices" + g] = [&] {
            std::string s;
            for (int i = 0; i < 25; ++i) {
                if (i != 0) {
                    s += '/';
                }
                const auto row = rng() % 20;
                s += std::to_string(100 * row + rng() % 20);
                s += ':';
                s += std::to_string(rng() % 5000);
            }
            return s;
        }();
        Json regions = Json::object();
        for (int r = 0; r < 8; ++r) {
            std::string region = "Region_";
            region += std::to_string(r);
            regions[region] = rng() % 90;
        }
        left["RegionWorkers" + g] = regions;
        Json jobs = Json::array();
        for (int j = 0; j < 12; ++j) {
            jobs.push_back({{"id", j},
                            {"state", rng() % 4},
                            {"stock", rng() % 500},
                            {"until", 638500000000000000LL + j}});
        }
        left["JobStates" + g] = jobs;
        Json counts = Json::array();
        for (int c = 0; c < 30; ++c) {
            counts.push_back(rng() % 10);
        }
        left["AdCounts" + g] = counts;
    }

    // A session's worth of change: meters and coins move, a few plots open, jobs advance, a list shifts.
    Json right = left;
    std::size_t key = 0;
    for (auto it = right.begin(); it != right.end(); ++it, ++key) {
        Json& v = it.value();
        if (key % 3 != 0) {
            continue;
        }
        if (v.is_number_float()) {
            v = v.get<double>() + 12.5;
        } else if (v.is_number_unsigned() && it.key().rfind("PlayerLevel", 0) == 0) {
            v = v.get<std::uint64_t>() + 1;
        } else if (v.is_string() && it.key().rfind("OpenedPlots", 0) == 0) {
            v = v.get<std::string>() + "," + PlotList(rng, 2);
        } else if (v.is_array() && it.key().rfind("JobStates", 0) == 0) {
            v[rng() % v.size()]["stock"] = rng() % 500;
            v.erase(v.begin());
            v.push_back({{"id", 99}, {"state", 0}, {"stock", 0}, {"until", 638500000000000099LL}});
        } else if (v.is_array()) {
            v.insert(v.begin() + static_cast<std::ptrdiff_t>(rng() % v.size()), 7);
        } else if (v.is_object() && v.contains("m")) {
            v["m"] = v["m"].get<double>() + 0.5;
        }
    }
    Case c;
    c.Id = "doc" + std::to_string(targetBytes / 1024) + "k";
    c.Left = left;
    c.Right = right;
    c.Delta = *JsonDiffPatch().Diff(left, right);
    return c;
}

// A list text of plot ids as the game keeps them, and the same with one id in the middle changed.
Case MakeText(std::size_t characters) {
    std::mt19937_64 rng(0x7E47 + characters);
    std::string before;
    while (before.size() < characters) {
        before += std::to_string(100 * (1 + rng() % 30) + rng() % 30) + ",";
    }
    before.resize(characters);
    const std::size_t middle = before.find(',', characters / 2) + 1;
    std::string after = before;
    after.replace(middle, before.find(',', middle) - middle, "999");
    Case c;
    c.Id = "text" + std::to_string(characters / 1000) + "k";
    c.IsText = true;
    c.Before = before;
    c.After = after;
    c.Patch = TextPatch::Make(before, after);
    return c;
}

const Case& CaseNamed(const std::string& id) {
    static const std::map<std::string, Case> cases = [] {
        std::map<std::string, Case> all;
        for (Case c : {MakeExport(), MakePlayerData(5 * 1024, 0xDA7A + 5),
                       MakePlayerData(200 * 1024, 0xDA7A + 200), MakeText(2000), MakeText(20000)}) {
            all.emplace(c.Id, std::move(c));
        }
        return all;
    }();
    return cases.at(id);
}

// ---- the peer ----

fs::path PeerDir() {
    if (const char* dir = std::getenv("TONDERA_PEER_DIR")) {
        return dir;
    }
    return TONDERA_PEER_DIR;
}

// The peer under node, spoken to one JSON line at a time through two pipes.
class Peer {
  public:
    static Peer& Get() {
        static Peer peer;
        return peer;
    }

    const std::string& Problem() const { return problem_; }

    // The peer's answer; an empty object (and Problem set) when the peer is gone.
    Json Ask(const Json& request) {
        if (!problem_.empty()) {
            return Json::object();
        }
        const std::string line = request.dump() + "\n";
        if (std::fwrite(line.data(), 1, line.size(), to_) != line.size() || std::fflush(to_) != 0) {
            problem_ = "the peer stopped reading";
            return Json::object();
        }
        std::string answer;
        for (int c = std::fgetc(from_); c != EOF && c != '\n'; c = std::fgetc(from_)) {
            answer += static_cast<char>(c);
        }
        Json parsed = Json::parse(answer, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object() || parsed.contains("error")) {
            problem_ = "peer failed: " + answer.substr(0, 200);
            return Json::object();
        }
        return parsed;
    }

    // Loads the case into the peer once.
    void Load(const Case& c) {
        if (loaded_.contains(c.Id)) {
            return;
        }
        Json request = {{"op", "load"}, {"id", c.Id}};
        if (c.IsText) {
            request["before"] = c.Before;
            request["after"] = c.After;
        } else {
            request["left"] = c.Left;
            request["right"] = c.Right;
        }
        Ask(request);
        loaded_.insert(c.Id);
    }

    // Nanoseconds of `iterations` runs, timed by the peer itself.
    double Time(const Case& c, const char* what, std::int64_t iterations) {
        const Json answer = Ask({{"op", "time"}, {"id", c.Id}, {"what", what}, {"iterations", iterations}});
        return answer.contains("ns") ? answer["ns"].get<double>() : 0.0;
    }

    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

  private:
    Peer() {
        const fs::path dir = PeerDir();
        if (!fs::exists(dir / "node_modules" / "jsondiffpatch") ||
            !fs::exists(dir / "node_modules" / "diff-match-patch")) {
            problem_ = "peer not installed in " + dir.string() + " (run scripts/setup)";
            return;
        }
        int toPeer[2];
        int fromPeer[2];
        if (pipe(toPeer) != 0 || pipe(fromPeer) != 0) {
            problem_ = "no pipes for the peer";
            return;
        }
        // A peer that dies must not take the benchmark with it.
        signal(SIGPIPE, SIG_IGN);
        const std::string script = (dir / "delta-peer.mjs").string();
        pid_ = fork();
        if (pid_ == 0) {
            if (dup2(toPeer[0], STDIN_FILENO) < 0 || dup2(fromPeer[1], STDOUT_FILENO) < 0) {
                _exit(126);
            }
            close(toPeer[1]);
            close(fromPeer[0]);
            execlp("node", "node", script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toPeer[0]);
        close(fromPeer[1]);
        if (pid_ < 0) {
            close(toPeer[1]);
            close(fromPeer[0]);
            problem_ = "cannot start the peer";
            return;
        }
        to_ = fdopen(toPeer[1], "w");
        from_ = fdopen(fromPeer[0], "r");
        if (to_ == nullptr || from_ == nullptr) {
            problem_ = "cannot talk to the peer";
        }
    }

    ~Peer() {
        // End of input ends the peer.
        if (to_ != nullptr) {
            std::fclose(to_);
        }
        if (from_ != nullptr) {
            std::fclose(from_);
        }
        if (pid_ > 0) {
            int status = 0;
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }

    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
    std::set<std::string> loaded_;
    std::string problem_;
};

// ---- the measurement ----

// Batches of about 3 ms.
constexpr double kBatchNs = 3e6;

void Measure(benchmark::State& state, const Case& c, const char* what, const std::function<void()>& ours) {
    Peer& peer = Peer::Get();
    peer.Load(c);
    const std::int64_t batch = benchsupport::BatchFor(ours, kBatchNs);
    benchsupport::Medians medians{};
    for (auto _ : state) {
        medians = benchsupport::Interleave(
            [&](std::int64_t n) { return benchsupport::NanosecondsOf(n, ours); },
            [&](std::int64_t n) { return peer.Problem().empty() ? peer.Time(c, what, n) : 0.0; }, batch);
        state.SetIterationTime(medians.FirstNs * 1e-9);
    }
    state.counters["batch"] = static_cast<double>(batch);
    if (c.IsText) {
        state.counters["chars"] = static_cast<double>(c.Before.size());
    } else {
        state.counters["doc_bytes"] = static_cast<double>(c.Left.dump().size());
    }
    if (!peer.Problem().empty()) {
        state.SetLabel(peer.Problem());
        return;
    }
    state.counters["peer_ns"] = medians.SecondNs;
    state.counters["peer_vs_ours"] = medians.SecondNs / medians.FirstNs;
}

void BM_DeltaDiff(benchmark::State& state, const std::string& id) {
    const Case& c = CaseNamed(id);
    const JsonDiffPatch jdp;
    if (c.IsText) {
        Measure(state, c, "diff", [&] { benchmark::DoNotOptimize(TextPatch::Make(c.Before, c.After)); });
    } else {
        Measure(state, c, "diff", [&] { benchmark::DoNotOptimize(jdp.Diff(c.Left, c.Right)); });
    }
}

void BM_DeltaPatch(benchmark::State& state, const std::string& id) {
    const Case& c = CaseNamed(id);
    const JsonDiffPatch jdp;
    if (c.IsText) {
        Measure(state, c, "patch", [&] { benchmark::DoNotOptimize(TextPatch::Apply(c.Before, c.Patch)); });
    } else {
        // The copy of the document is part of the operation, as the peer's clone is part of its patch.
        Measure(state, c, "patch", [&] { benchmark::DoNotOptimize(jdp.Patch(c.Left, c.Delta)); });
    }
}

const int kRegistered = [] {
    for (const char* id : {"export", "text2k", "text20k", "doc5k", "doc200k"}) {
        for (const auto& [name, fn] :
             {std::pair{"BM_DeltaDiff/", &BM_DeltaDiff}, std::pair{"BM_DeltaPatch/", &BM_DeltaPatch}}) {
            benchmark::RegisterBenchmark((std::string(name) + id).c_str(), fn, std::string(id))
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return 0;
}();

}  // namespace
