// The player-data delta. The input is up to three texts cut at NUL bytes: a document, a second document and
// a delta from outside. The delta of two documents patches the first into one equal to the second (with
// whole texts and with text patches alike), and patching with a delta from outside gives a document or a
// JsonDeltaError, nothing else.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/json/JsonDiffPatch.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using foundation::json::Json;
using foundation::json::JsonDeltaError;
using foundation::json::JsonDiffPatch;
using foundation::json::JsonDiffPatchOptions;

std::optional<Json> Read(std::string_view text) {
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

void CheckRoundTrip(const JsonDiffPatch& differ, const Json& left, const Json& right) {
    const std::optional<Json> delta = differ.Diff(left, right);
    if (!delta) {
        fuzzsupport::Require(JsonDiffPatch::Equal(left, right), "only equal documents have no delta");
        return;
    }
    // The delta travels as compact text; read back from it, it still patches.
    const std::optional<Json> sent = Read(delta->dump());
    fuzzsupport::Require(sent.has_value(), "a delta writes as JSON");
    Json patched;
    try {
        patched = differ.Patch(left, *sent);
    } catch (const JsonDeltaError&) {
        fuzzsupport::Require(false, "a delta patches the document it was made from");
    }
    fuzzsupport::Require(JsonDiffPatch::Equal(patched, right), "a delta patches into the second document");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pieces = fuzzsupport::Pieces(fuzzsupport::Text(data, size), 3);
    const std::optional<Json> left = Read(pieces[0]);
    if (!left) return 0;

    if (pieces.size() >= 2) {
        if (const std::optional<Json> right = Read(pieces[1])) {
            CheckRoundTrip(JsonDiffPatch(), *left, *right);
            JsonDiffPatchOptions shortTexts;
            shortTexts.TextDiffMinLength = 2;
            CheckRoundTrip(JsonDiffPatch(shortTexts), *left, *right);
        }
    }
    if (pieces.size() >= 3) {
        if (const std::optional<Json> delta = Read(pieces[2])) {
            try {
                JsonDiffPatch().Patch(*left, *delta);
            } catch (const JsonDeltaError&) {
            }
        }
    }
    return 0;
}
