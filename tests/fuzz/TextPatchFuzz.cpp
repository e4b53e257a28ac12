// The character diff and patch. The input is up to three texts cut at NUL bytes: a text, a second text and
// a patch text from outside. The patch of two texts turns the first into the second and reads back from
// its own text unchanged; applying patch text from outside gives a text or a TextPatchError, nothing else.
#include <cstdint>
#include <string>

#include "foundation/json/TextPatch.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using foundation::json::TextPatch;
using foundation::json::TextPatchError;

void CheckRoundTrip(std::string_view before, std::string_view after) {
    std::string patch;
    try {
        patch = TextPatch::Make(before, after);
    } catch (const TextPatchError&) {
        return;  // not UTF-8
    }
    fuzzsupport::Require(patch.empty() == (before == after), "only equal texts have an empty patch");
    fuzzsupport::Require(TextPatch::Apply(before, patch) == after, "a patch turns its text into the other");
    const auto hunks = TextPatch::FromText(patch);
    fuzzsupport::Require(TextPatch::ToText(hunks) == patch, "patch text reads back to itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pieces = fuzzsupport::Pieces(fuzzsupport::Text(data, size), 3);
    if (pieces.size() >= 2) CheckRoundTrip(pieces[0], pieces[1]);
    const std::string_view patch = pieces.size() >= 3 ? pieces[2] : pieces.back();
    try {
        TextPatch::Apply(pieces[0], patch);
    } catch (const TextPatchError&) {
    }
    try {
        const auto hunks = TextPatch::FromText(patch);
        fuzzsupport::Require(TextPatch::FromText(TextPatch::ToText(hunks)) == hunks,
                             "hunks read back from their own text");
    } catch (const TextPatchError&) {
    }
    return 0;
}
