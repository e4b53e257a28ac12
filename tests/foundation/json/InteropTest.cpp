// Interoperation with the reference peer (tests/peer): the peer applies our deltas and text patches, and
// we apply its, over generated documents from a fixed seed. The peer is configured as the layout asks:
// text patches from 50 characters, no move detection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/json/JsonDiffPatch.h"
#include "foundation/json/TextPatch.h"
#include "tests/foundation/json/DocumentGenerator.h"
#include "tests/foundation/json/PeerProcess.h"

namespace {

using foundation::json::Json;
using foundation::json::JsonDiffPatch;
using foundation::json::TextPatch;

std::string Describe(const Json& request, const Json& answer) {
    return "\nrequest: " + request.dump() + "\nanswer: " + answer.dump();
}

TEST(InteropTest, DeltasApplyBothWaysOverGeneratedDocuments) {
    const JsonDiffPatch jdp;
    // The peer takes any member named "_t" for the array marker, so its documents have none.
    jsontest::DocumentGenerator gen(0x1D0C5EED, {.MembersNamedT = false});
    std::vector<Json> requests;
    for (int i = 0; i < 400; ++i) {
        const Json left = gen.Document();
        const Json right = gen.Mutate(left);
        const auto ours = jdp.Diff(left, right);
        requests.push_back(
            {{"op", "json"}, {"left", left}, {"right", right}, {"ours", ours ? *ours : Json(nullptr)}});
    }
    const auto answers = jsontest::RunPeer(requests);

    int peerDeltas = 0;
    int peerTextPatches = 0;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Json& request = requests[i];
        const Json& answer = answers[i];
        ASSERT_FALSE(answer.contains("error")) << "case " << i << Describe(request, answer);
        // The peer applied our delta.
        EXPECT_TRUE(JsonDiffPatch::Equal(answer["patched"], request["right"]))
            << "case " << i << Describe(request, answer);
        // We apply the peer's.
        const Json& theirs = answer["peer"];
        if (theirs.is_null()) {
            EXPECT_TRUE(JsonDiffPatch::Equal(request["left"], request["right"])) << "case " << i;
            continue;
        }
        ++peerDeltas;
        peerTextPatches += theirs.dump().find(",0,2]") != std::string::npos ? 1 : 0;
        Json patched;
        ASSERT_NO_THROW(patched = jdp.Patch(request["left"], theirs))
            << "case " << i << Describe(request, answer);
        EXPECT_TRUE(JsonDiffPatch::Equal(patched, request["right"]))
            << "case " << i << Describe(request, answer);
    }
    // The run covered what it is for.
    EXPECT_GT(peerDeltas, 350);
    EXPECT_GT(peerTextPatches, 50);
}

TEST(InteropTest, TextPatchesApplyBothWays) {
    std::vector<Json> requests;
    // Texts within the Basic Multilingual Plane both ways: the peer's own text diff cuts surrogate pairs
    // and cannot write such patches.
    jsontest::DocumentGenerator bmp(0x7E47, {.BmpOnly = true});
    for (int i = 0; i < 250; ++i) {
        const std::string before = bmp.Text(0, i % 4 == 0 ? 500 : 120);
        const std::string after = bmp.Chance(10) ? bmp.Text(0, 150) : bmp.EditText(before);
        requests.push_back({{"op", "text"},
                            {"before", before},
                            {"after", after},
                            {"ours", TextPatch::Make(before, after)},
                            {"make", true}});
    }
    // With astral characters, our patches must still read correctly there.
    jsontest::DocumentGenerator astral(0xA57A);
    for (int i = 0; i < 150; ++i) {
        const std::string before = astral.Text(0, 200);
        const std::string after = astral.EditText(before);
        requests.push_back({{"op", "text"},
                            {"before", before},
                            {"after", after},
                            {"ours", TextPatch::Make(before, after)},
                            {"make", false}});
    }
    const auto answers = jsontest::RunPeer(requests);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Json& request = requests[i];
        const Json& answer = answers[i];
        ASSERT_FALSE(answer.contains("error")) << "case " << i << Describe(request, answer);
        EXPECT_EQ(answer["applied"], request["after"]) << "case " << i << Describe(request, answer);
        if (request["make"].get<bool>()) {
            const std::string theirs = answer["peer"].get<std::string>();
            EXPECT_EQ(TextPatch::Apply(request["before"].get<std::string>(), theirs),
                      request["after"].get<std::string>())
                << "case " << i << Describe(request, answer);
        }
    }
}

}  // namespace
