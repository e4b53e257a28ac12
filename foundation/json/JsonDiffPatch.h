#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace foundation::json {

using Json = nlohmann::ordered_json;

// A delta that is not in the layout, or that does not fit the document it is applied to.
class JsonDeltaError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct JsonDiffPatchOptions {
    // A changed text of which either side is longer than this (in UTF-16 code units, as the backend
    // counts) travels as a text patch; shorter texts are replaced whole.
    std::size_t TextDiffMinLength = 50;
    // Bounds the matching work of one array or text (diagonal steps); past it the rest of that array or
    // text is written as removals and insertions, a larger but still exact delta.
    std::int64_t MatchBudget = std::int64_t{1} << 24;
};

// Deltas between two JSON documents, in the layout that the player-data mirror and the backend share:
//
//   changed object   {"member": <delta>, ...}, one member per changed member
//   added value      [new]
//   replaced value   [old, new]
//   removed value    [old, 0, 0]
//   changed array    {"_t": "a", "<new index>": [new] or <delta of a kept item>, "_<old index>": [old, 0, 0]}
//                    after equal items at both ends are skipped, the rest matched by longest common
//                    subsequence of equal items; between two matched items, removed and inserted objects
//                    (or arrays) pair up in order as kept items that changed inside; an item that moved
//                    is a removal plus an insertion (no move entries)
//   long text        [patch text, 0, 2], a character-level TextPatch
//
// Equal documents have no delta. Integers keep their 64-bit value exactly through diff and patch.
class JsonDiffPatch {
  public:
    JsonDiffPatch() = default;
    explicit JsonDiffPatch(JsonDiffPatchOptions options) : _options(options) {}

    // The delta that turns `left` into `right`; none when they are equal (see Equal).
    std::optional<Json> Diff(const Json& left, const Json& right) const;

    // `document` with `delta` applied. As with every reader of this layout, the old values a delta carries
    // are not compared with the document; a delta whose shape does not fit it (a member or index that is
    // not there, a text patch whose context is missing, a text patch on a number) throws JsonDeltaError
    // naming the path, and nothing is half-applied to the caller's value.
    Json Patch(Json document, const Json& delta) const;

    // Equality of JSON values: object members in any order; numbers by exact value, whether written as
    // integers or floats (5 equals 5.0, but 2^53 + 1 does not equal the float 2^53).
    static bool Equal(const Json& a, const Json& b);

    const JsonDiffPatchOptions& Options() const { return _options; }

  private:
    std::optional<Json> DiffValue(const Json& left, const Json& right) const;
    std::optional<Json> DiffObject(const Json& left, const Json& right) const;
    std::optional<Json> DiffArray(const Json& left, const Json& right) const;
    std::optional<Json> DiffText(const Json& left, const Json& right) const;

    JsonDiffPatchOptions _options;
};

}  // namespace foundation::json
