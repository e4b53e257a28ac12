#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "foundation/json/JsonDiffPatch.h"

namespace jsontest {

using foundation::json::Json;

// Random player-data-like documents and changed copies of them, from a fixed seed: nested objects, arrays
// whose items are inserted, removed, changed in place or moved, short and long texts with non-ASCII and
// astral characters, and numbers of every size (small, negative, fractional, 64-bit tick counts, values
// past 2^53 and past the signed range).
class DocumentGenerator {
  public:
    struct Settings {
        // Leave out characters outside the Basic Multilingual Plane (for peers that cannot encode a
        // surrogate pair cut in two).
        bool BmpOnly = false;
        int MaxDepth = 4;
        // Members named "_t", which only readers that check the marker's value take for object members.
        bool MembersNamedT = true;
    };

    explicit DocumentGenerator(std::uint64_t seed) : DocumentGenerator(seed, Settings{}) {}
    DocumentGenerator(std::uint64_t seed, Settings settings) : _rng(seed), _settings(settings) {}

    Json Document();
    // A copy of `doc` with a handful of random changes at every level.
    Json Mutate(const Json& doc);

    Json Value(int depth);
    Json Number();
    std::string Text(std::size_t minLength, std::size_t maxLength);
    std::string EditText(const std::string& text);

    std::uint64_t Next() { return _rng(); }
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(_rng() % n); }
    bool Chance(int percent) { return static_cast<int>(_rng() % 100) < percent; }

  private:
    std::string Key();
    Json MutateValue(const Json& value, int depth);

    std::mt19937_64 _rng;
    Settings _settings;
};

}  // namespace jsontest
