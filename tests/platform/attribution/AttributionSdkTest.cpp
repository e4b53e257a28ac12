/*
 * Checks how callback text is parsed and when conversion data is delivered. Parsing accepts a JSON
 * object within a depth and a size limit, and yields a value that tests false otherwise; delivery
 * is deferred to a frame.
 */
#include <string>

#include "platform/attribution/AttributionSdk.h"
#include "tests/support/EngineFixture.h"

namespace {
using platform::AttributionSdk;

class AttributionSdkTest : public testsupport::EngineTest {};

TEST_F(AttributionSdkTest, CallbackTextsReadOnlyAsBoundedJsonObjects) {
    EXPECT_TRUE(AttributionSdk::CallbackStringToDictionary(R"({"a":1,"b":{"c":[true]}})"));
    EXPECT_FALSE(AttributionSdk::CallbackStringToDictionary("[1]"));
    EXPECT_FALSE(AttributionSdk::CallbackStringToDictionary("{\"a\":"));
    EXPECT_FALSE(AttributionSdk::CallbackStringToDictionary(""));

    // Wraps the number 1 in the given count of objects: nested(2) gives {"a":{"a":1}}. Depth is
    // thus counted in objects, and the limit itself is still accepted.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "{\"a\":";
        text += "1";
        for (int i = 0; i < depth; ++i) text += "}";
        return text;
    };
    EXPECT_TRUE(AttributionSdk::CallbackStringToDictionary(nested(AttributionSdk::MaxCallbackDepth)));
    EXPECT_FALSE(AttributionSdk::CallbackStringToDictionary(nested(AttributionSdk::MaxCallbackDepth + 1)));
    // Well-formed JSON, but the 8 characters around the filler push it past the size limit.
    const std::string large = "{\"a\":\"" + std::string(AttributionSdk::MaxCallbackTextSize, 'x') + "\"}";
    EXPECT_FALSE(AttributionSdk::CallbackStringToDictionary(large));
}

TEST_F(AttributionSdkTest, ConversionDataReachesTheListenerAtTheNextFrame) {
    auto& sdk = platform::DefaultAttributionSdk::Instance();
    std::string received;
    sdk.InitSdk("key", "app", {[&received](const std::string& data) { received = data; }, {}, {}, {}});
    sdk.DeliverConversionData("{}");
    // DeliverConversionData has returned, yet the listener has not run.
    EXPECT_EQ(received, "");
    RunFrames(1);
    EXPECT_EQ(received, "{}");
}

}  // namespace
