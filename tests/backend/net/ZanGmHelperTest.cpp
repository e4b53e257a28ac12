/*
 * Checks how ZanGmHelper judges a server answer and how JsonValueText turns a JSON value into
 * text. TryGetServerResult parses the body, reads ServerReturnCode, hands the object out through
 * its second argument and returns true only for code 0. A refused code leaves one error line in
 * the engine log, which quotes the member in the form that JsonValueText gives, and that is why
 * both are tested together.
 */
#include "backend/net/ZanGmHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "backend/net/JsonValueText.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

using ZantraGM::ZanGmHelper;

class ZanGmHelperTest : public testsupport::EngineTest {
  protected:
    // Filters by type, so entries of other kinds do not disturb the exact comparison of error
    // lines.
    std::vector<std::string> Errors() {
        std::vector<std::string> lines;
        for (const auto& e : engine::Log::Entries())
            if (e.Type == engine::LogType::Error) lines.push_back(e.Message);
        return lines;
    }
};

TEST_F(ZanGmHelperTest, TheAnswerCheckAcceptsOnlyReturnCodeZeroAndLogsItsExactLines) {
    struct Case {
        const char* body;
        bool accepted;
        // Separate from accepted because a refused answer may still be handed out: code 2 fails
        // but keeps its object for the caller. A null code, a body that is no object and a text
        // that cannot be parsed leave a null result and no error line.
        bool objectKept;
        const char* errorLine;  // nullptr: no line
    };
    // Zero may come as 0, "0", 0.0 or " 0 ". A missing or unreadable code is logged as -1, and the
    // part with the member's text appears only when the member is there. 4294967296 is 2 to the
    // power of 32 and would become 0 if cut to 32 bits, so that row guards against accepting it by
    // wrap-around.
    const Case cases[] = {
        {R"({"ServerReturnCode":0,"playerId":5})", true, true, nullptr},
        {R"({"ServerReturnCode":"0"})", true, true, nullptr},
        {R"({"ServerReturnCode":0.0})", true, true, nullptr},
        {R"({"ServerReturnCode":" 0 "})", true, true, nullptr},
        {R"({"ServerReturnCode":2})", false, true,
         R"([ZanGmHelper] : Server Error! ServerReturnCode: 2 result["ServerReturnCode"] = 2)"},
        {R"({"ServerReturnCode":"-4"})", false, true,
         R"([ZanGmHelper] : Server Error! ServerReturnCode: -4 result["ServerReturnCode"] = -4)"},
        {R"({"playerId":5})", false, true, "[ZanGmHelper] : Server Error! ServerReturnCode: -1"},
        {R"({"ServerReturnCode":"abc"})", false, true,
         R"([ZanGmHelper] : Server Error! ServerReturnCode: -1 result["ServerReturnCode"] = abc)"},
        {R"({"ServerReturnCode":1.5})", false, true,
         R"([ZanGmHelper] : Server Error! ServerReturnCode: -1 result["ServerReturnCode"] = 1.5)"},
        {R"({"ServerReturnCode":true})", false, true,
         R"([ZanGmHelper] : Server Error! ServerReturnCode: -1 result["ServerReturnCode"] = True)"},
        {R"({"ServerReturnCode":4294967296})", false, true,
         R"([ZanGmHelper] : Server Error! ServerReturnCode: -1 result["ServerReturnCode"] = 4294967296)"},
        {R"({"ServerReturnCode":[0]})", false, true,
         R"([ZanGmHelper] : Server Error! ServerReturnCode: -1 result["ServerReturnCode"] = [0])"},
        {R"({"ServerReturnCode":null})", false, false, nullptr},
        {"[1,2]", false, false, nullptr},
        {"<html>Bad gateway</html>", false, false, nullptr},
        {"", false, false, nullptr},
        {R"({"ServerReturnCode":0)", false, false, nullptr},
    };
    for (const auto& c : cases) {
        engine::Log::ClearEntries();
        // Filled beforehand to show that the old content is replaced on success and on failure
        // alike.
        engine::Json result = {{"stale", true}};
        EXPECT_EQ(ZanGmHelper::TryGetServerResult(c.body, result), c.accepted) << c.body;
        if (c.objectKept) {
            ASSERT_TRUE(result.is_object()) << c.body;
            EXPECT_FALSE(result.contains("stale")) << c.body;
        } else {
            EXPECT_TRUE(result.is_null()) << c.body;
        }
        if (c.errorLine)
            EXPECT_EQ(Errors(), std::vector<std::string>{c.errorLine}) << c.body;
        else
            EXPECT_TRUE(Errors().empty()) << c.body;
    }
}

TEST_F(ZanGmHelperTest, AcceptedAnswersKeepEveryMemberAndLongMemberTextsAreCutInTheLog) {
    engine::Json result;
    ASSERT_TRUE(ZanGmHelper::TryGetServerResult(
        R"({"ServerReturnCode":0,"playerId":9007199254740993,"token":"t"})", result));
    // This is 2 to the power of 53 plus 1, which a double cannot hold; it would come back as
    // 9007199254740992. The exact match proves that ids stay integers.
    EXPECT_EQ(result["playerId"].get<std::int64_t>(), 9007199254740993);
    EXPECT_EQ(result["token"], "t");

    // Long enough to pass the logging limit. The line must hold MaxLoggedTextBytes characters of
    // it followed by three dots.
    const std::string longText(1000, 'x');
    EXPECT_FALSE(ZanGmHelper::TryGetServerResult(R"({"ServerReturnCode":")" + longText + "\"}", result));
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "[ZanGmHelper] : Server Error! ServerReturnCode: -1 result[\"ServerReturnCode\"] = " +
                  std::string(ZanGmHelper::MaxLoggedTextBytes, 'x') + "...");
}

// Text comes out without quotes, a whole double loses its fraction so 2.0 gives "2", and booleans
// are capitalised, as in the "True" of the log line above. Arrays and objects are written as
// compact JSON. Null has no text and throws, so callers must rule it out first.
TEST_F(ZanGmHelperTest, ValueTextsFollowTheClientsReaders) {
    EXPECT_EQ(ZantraGM::JsonValueText(engine::Json("text")), "text");
    EXPECT_EQ(ZantraGM::JsonValueText(engine::Json(std::int64_t{-12})), "-12");
    EXPECT_EQ(ZantraGM::JsonValueText(engine::Json(2.0)), "2");
    EXPECT_EQ(ZantraGM::JsonValueText(engine::Json(0.1)), "0.1");
    EXPECT_EQ(ZantraGM::JsonValueText(engine::Json(true)), "True");
    EXPECT_EQ(ZantraGM::JsonValueText(engine::Json(false)), "False");
    EXPECT_EQ(ZantraGM::JsonValueText(engine::Json::parse(R"({"a":[1,"b"]})")), R"({"a":[1,"b"]})");
    EXPECT_THROW(ZantraGM::JsonValueText(engine::Json()), std::invalid_argument);
}

}  // namespace
