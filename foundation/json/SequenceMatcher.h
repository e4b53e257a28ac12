#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace foundation::json {

// Longest common subsequence of two sequences under a match predicate, found with Myers' linear-space
// middle-snake search, so memory stays proportional to the sequences however far apart they are.
//
// The predicate need not be an equivalence (array items may match by position); the greedy snake rule
// stays optimal for any predicate, because taking an available match never shortens what follows.
//
// The search is bounded by a work budget (diagonal steps). A part of the problem that would exceed it is
// left unmatched, which is still a correct (only larger) edit script. Being a count, not a clock, the
// bound keeps results the same on every machine and under sanitizers.
template <class Match>
class SequenceMatcher {
  public:
    using Pair = std::pair<std::size_t, std::size_t>;

    SequenceMatcher(std::size_t sizeA, std::size_t sizeB, Match match, std::int64_t budget)
        : _sizeA(sizeA), _sizeB(sizeB), _match(std::move(match)), _budget(budget) {}

    // Matched index pairs, increasing in both indices.
    std::vector<Pair> Run() {
        _pairs.clear();
        Solve(0, _sizeA, 0, _sizeB);
        return std::move(_pairs);
    }

    std::int64_t RemainingBudget() const { return _budget; }

  private:
    void Solve(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
        while (a0 < a1 && b0 < b1 && _match(a0, b0)) {
            _pairs.emplace_back(a0++, b0++);
        }
        std::size_t tail = 0;
        while (a0 < a1 - tail && b0 < b1 - tail && _match(a1 - tail - 1, b1 - tail - 1)) {
            ++tail;
        }
        a1 -= tail;
        b1 -= tail;
        if (a0 < a1 && b0 < b1) {
            std::size_t x = 0;
            std::size_t y = 0;
            if (Bisect(a0, a1, b0, b1, x, y) && !(x == a0 && y == b0) && !(x == a1 && y == b1)) {
                Solve(a0, x, b0, y);
                Solve(x, a1, y, b1);
            }
        }
        for (std::size_t i = 0; i < tail; ++i) {
            _pairs.emplace_back(a1 + i, b1 + i);
        }
    }

    // Finds the middle snake of the range; false when the budget runs out first.
    bool Bisect(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1, std::size_t& splitA,
                std::size_t& splitB) {
        const auto n = static_cast<std::int64_t>(a1 - a0);
        const auto m = static_cast<std::int64_t>(b1 - b0);
        const std::int64_t maxD = (n + m + 1) / 2;
        const std::int64_t offset = maxD;
        const std::int64_t length = 2 * maxD + 2;
        _forward.assign(static_cast<std::size_t>(length), -1);
        _reverse.assign(static_cast<std::size_t>(length), -1);
        _forward[static_cast<std::size_t>(offset + 1)] = 0;
        _reverse[static_cast<std::size_t>(offset + 1)] = 0;
        const std::int64_t delta = n - m;
        // With an odd delta the forward path meets the reverse one; with an even delta the reverse one does.
        const bool front = (delta % 2) != 0;
        std::int64_t k1start = 0;
        std::int64_t k1end = 0;
        std::int64_t k2start = 0;
        std::int64_t k2end = 0;
        auto at = [](std::vector<std::int64_t>& v, std::int64_t i) -> std::int64_t& {
            return v[static_cast<std::size_t>(i)];
        };
        for (std::int64_t d = 0; d < maxD; ++d) {
            if (_budget <= 0) {
                return false;
            }
            for (std::int64_t k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
                const std::int64_t k1off = offset + k1;
                std::int64_t x1 = 0;
                if (k1 == -d || (k1 != d && at(_forward, k1off - 1) < at(_forward, k1off + 1))) {
                    x1 = at(_forward, k1off + 1);
                } else {
                    x1 = at(_forward, k1off - 1) + 1;
                }
                std::int64_t y1 = x1 - k1;
                --_budget;
                while (x1 < n && y1 < m &&
                       _match(a0 + static_cast<std::size_t>(x1), b0 + static_cast<std::size_t>(y1))) {
                    ++x1;
                    ++y1;
                    --_budget;
                }
                at(_forward, k1off) = x1;
                if (x1 > n) {
                    k1end += 2;
                } else if (y1 > m) {
                    k1start += 2;
                } else if (front) {
                    const std::int64_t k2off = offset + delta - k1;
                    if (k2off >= 0 && k2off < length && at(_reverse, k2off) != -1) {
                        const std::int64_t x2 = n - at(_reverse, k2off);
                        if (x1 >= x2) {
                            splitA = a0 + static_cast<std::size_t>(x1);
                            splitB = b0 + static_cast<std::size_t>(y1);
                            return true;
                        }
                    }
                }
            }
            for (std::int64_t k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
                const std::int64_t k2off = offset + k2;
                std::int64_t x2 = 0;
                if (k2 == -d || (k2 != d && at(_reverse, k2off - 1) < at(_reverse, k2off + 1))) {
                    x2 = at(_reverse, k2off + 1);
                } else {
                    x2 = at(_reverse, k2off - 1) + 1;
                }
                std::int64_t y2 = x2 - k2;
                --_budget;
                while (x2 < n && y2 < m &&
                       _match(a0 + static_cast<std::size_t>(n - x2 - 1),
                              b0 + static_cast<std::size_t>(m - y2 - 1))) {
                    ++x2;
                    ++y2;
                    --_budget;
                }
                at(_reverse, k2off) = x2;
                if (x2 > n) {
                    k2end += 2;
                } else if (y2 > m) {
                    k2start += 2;
                } else if (!front) {
                    const std::int64_t k1off = offset + delta - k2;
                    if (k1off >= 0 && k1off < length && at(_forward, k1off) != -1) {
                        const std::int64_t x1 = at(_forward, k1off);
                        const std::int64_t y1 = offset + x1 - k1off;
                        if (x1 >= n - x2) {
                            splitA = a0 + static_cast<std::size_t>(x1);
                            splitB = b0 + static_cast<std::size_t>(y1);
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

    std::size_t _sizeA;
    std::size_t _sizeB;
    Match _match;
    std::int64_t _budget;
    std::vector<Pair> _pairs;
    std::vector<std::int64_t> _forward;
    std::vector<std::int64_t> _reverse;
};

template <class Match>
std::vector<std::pair<std::size_t, std::size_t>> MatchSequences(std::size_t sizeA, std::size_t sizeB,
                                                                Match match, std::int64_t budget) {
    return SequenceMatcher<Match>(sizeA, sizeB, std::move(match), budget).Run();
}

}  // namespace foundation::json
