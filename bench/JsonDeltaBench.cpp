// The player-data delta: our diff and patch on player-data exports of about 5 KB and 200 KB, side by side
// with the reference peer's (tests/peer, timed in one node run on the same documents). Each benchmark
// reports the peer's time per operation and the ratio peer / ours (above 1: ours is faster).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "foundation/json/JsonDiffPatch.h"

namespace {

using foundation::json::Json;
using foundation::json::JsonDiffPatch;
namespace fs = std::filesystem;

struct Pair {
    Json Left;
    Json Right;
    Json Delta;
};

std::string PlotList(std::mt19937_64& rng, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0) {
            out += ',';
        }
        const auto row = 1 + rng() % 30;
        out += std::to_string(100 * row + rng() % 30);
    }
    return out;
}

// An export of the synced stats as the game writes it: scalar stats, date ticks, text stats holding
// delimited lists, dictionary and list stats; the second document is the next session's export.
Pair MakePlayerData(std::size_t targetBytes, std::uint64_t seed) {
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
    Pair pair{left, right, {}};
    pair.Delta = *JsonDiffPatch().Diff(left, right);
    return pair;
}

const Pair& Document(std::size_t kiloBytes) {
    static std::map<std::size_t, Pair> cache;
    auto it = cache.find(kiloBytes);
    if (it == cache.end()) {
        it = cache.emplace(kiloBytes, MakePlayerData(kiloBytes * 1024, 0xDA7A + kiloBytes)).first;
    }
    return it->second;
}

fs::path PeerDir() {
    if (const char* dir = std::getenv("TONDERA_PEER_DIR")) {
        return dir;
    }
    return fs::path(__FILE__).parent_path().parent_path() / "tests" / "peer";
}

struct PeerTimes {
    std::map<std::size_t, std::pair<double, double>> DiffAndPatchNs;
    std::string Problem;
};

// One node run times the peer on both documents.
const PeerTimes& Peer() {
    static const PeerTimes times = [] {
        PeerTimes t;
        const fs::path dir = PeerDir();
        if (!fs::exists(dir / "node_modules" / "jsondiffpatch")) {
            t.Problem = "peer not installed (run scripts/setup)";
            return t;
        }
        std::string scratchName = "tondera-bench-peer-";
        scratchName += std::to_string(getpid());
        const fs::path scratch = fs::temp_directory_path() / scratchName;
        fs::create_directories(scratch);
        const fs::path input = scratch / "in.jsonl";
        const fs::path output = scratch / "out.jsonl";
        const std::size_t sizes[] = {5, 200};
        {
            std::ofstream out(input);
            for (const std::size_t kb : sizes) {
                const Pair& p = Document(kb);
                out << Json{{"op", "bench"}, {"left", p.Left}, {"right", p.Right}, {"minMillis", 150}}.dump()
                    << '\n';
            }
        }
        const pid_t pid = fork();
        if (pid == 0) {
            const int in = open(input.c_str(), O_RDONLY);
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || out < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0) {
                _exit(126);
            }
            const std::string script = (dir / "delta-peer.mjs").string();
            execlp("node", "node", script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            t.Problem = "peer did not run (is node installed?)";
        } else {
            std::ifstream in(output);
            std::string line;
            for (const std::size_t kb : sizes) {
                if (!std::getline(in, line)) {
                    t.Problem = "peer gave no timings";
                    break;
                }
                const Json answer = Json::parse(line, nullptr, false);
                if (answer.is_discarded() || !answer.contains("diffNs")) {
                    t.Problem = "peer failed: " + line.substr(0, 200);
                    break;
                }
                t.DiffAndPatchNs[kb] = {answer["diffNs"].get<double>(), answer["patchNs"].get<double>()};
            }
        }
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
        return t;
    }();
    return times;
}

void Report(benchmark::State& state, std::size_t kb, bool diff, std::chrono::nanoseconds ours) {
    const Pair& p = Document(kb);
    state.counters["doc_bytes"] = static_cast<double>(p.Left.dump().size());
    const PeerTimes& peer = Peer();
    if (!peer.Problem.empty()) {
        state.SetLabel(peer.Problem);
        return;
    }
    const auto& [diffNs, patchNs] = peer.DiffAndPatchNs.at(kb);
    const double peerNs = diff ? diffNs : patchNs;
    const double oursNs = static_cast<double>(ours.count()) /
                          static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["peer_ns"] = peerNs;
    state.counters["peer_vs_ours"] = peerNs / oursNs;
}

void BM_JsonDeltaDiff(benchmark::State& state) {
    const auto kb = static_cast<std::size_t>(state.range(0));
    const Pair& p = Document(kb);
    const JsonDiffPatch jdp;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto delta = jdp.Diff(p.Left, p.Right);
        benchmark::DoNotOptimize(delta);
    }
    Report(state, kb, true, std::chrono::steady_clock::now() - start);
}

void BM_JsonDeltaPatch(benchmark::State& state) {
    const auto kb = static_cast<std::size_t>(state.range(0));
    const Pair& p = Document(kb);
    const JsonDiffPatch jdp;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The copy of the document is part of the operation, as the peer's clone is part of its patch.
        auto patched = jdp.Patch(p.Left, p.Delta);
        benchmark::DoNotOptimize(patched);
    }
    Report(state, kb, false, std::chrono::steady_clock::now() - start);
}

BENCHMARK(BM_JsonDeltaDiff)->Arg(5)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonDeltaPatch)->Arg(5)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
