/*
 * Checks how typed remote variables turn server settings into values. The fixture raises a
 * handshake answer holding a settings text; variables made earlier are updated by the provider's
 * event, and those made later read the stored settings in their constructor. Conversion tables
 * cover each type, first making the answer and then one variable per row. The remaining tests
 * follow the life of a variable: default, offline copy, server value, missing keys, destruction
 * during delivery, and the order relative to other listeners.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/remote/RemoteBool.h"
#include "backend/remote/RemoteFloat.h"
#include "backend/remote/RemoteInt.h"
#include "backend/remote/RemoteJsonString.h"
#include "backend/remote/RemoteString.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Culture.h"
#include "tests/backend/remote/RemoteSettingsFixture.h"

namespace {

using namespace ZantraGM;
using remotetest::UpdateCounter;

class RemoteVariableTest : public remotetest::RemoteSettingsTest {};

// Each case is one member of the server's settings object and what a variable made after the receipt
// reads from it.
struct IntCase {
    // Raw JSON, pasted into the settings object unchanged, so a string value has to bring its own
    // escaped quotes.
    const char* json;
    std::int32_t expected;
};

TEST_F(RemoteVariableTest, IntReadsDigitsOnlyAndZeroForAnythingElse) {
    // Blanks around the digits and a leading sign are accepted. A number outside the int32 range
    // gives 0 and is not clamped: 2147483647 is kept, 2147483648 reads as 0.
    const IntCase cases[] = {
        {"7", 7},
        {"\"7\"", 7},
        {"\" -12 \"", -12},
        {"\"+5\"", 5},
        {"7.0", 7},  // a whole real's text is its digits alone
        {"-0.0", 0},
        {"7.5", 0},
        {"\"7.5\"", 0},
        {"1e3", 1000},  // a whole real's text is plain digits below 1E+15
        {"\"1e3\"", 0},
        {"\"12abc\"", 0},
        {"true", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"18446744073709551615", 0},
        {"1e300", 0},
        {"\"\"", 0},
        {"{\"a\":1}", 0},
        {"[1]", 0},
    };
    // Joins the rows into one object, {"k0":7,"k1":"7",...}, so that row i is read back under the
    // key "k" plus i.
    std::string settings = "{";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        settings += (i ? "," : "") + ("\"k" + std::to_string(i) + "\":") + cases[i].json;
    AnswerWithSettings(settings + "}");

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // No row expects 99, so a variable that kept its default would fail. An unreadable value
        // therefore replaces the default with 0 and still counts as an update.
        RemoteInt variable("k" + std::to_string(i), 99);
        EXPECT_EQ(variable.Value(), cases[i].expected) << cases[i].json;
        EXPECT_TRUE(variable.IsUpdated()) << cases[i].json;
    }
}

struct BoolCase {
    const char* json;
    bool expected;
};

TEST_F(RemoteVariableTest, BoolReadsTrueAndFalseInAnyCaseOnly) {
    // Surrounding white space is ignored, including the tab and line break that the JSON escapes
    // stand for. Numbers are not truth values, so 1 reads as false.
    const BoolCase cases[] = {
        {"true", true},           {"false", false},   {"\"TRUE\"", true}, {"\"  false \"", false},
        {"\"\\ttrue\\n\"", true}, {"\"True\"", true}, {"1", false},       {"0", false},
        {"\"1\"", false},         {"\"yes\"", false}, {"\"tru\"", false}, {"\"\"", false},
        {"[true]", false},
    };
    std::string settings = "{";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        settings += (i ? "," : "") + ("\"k" + std::to_string(i) + "\":") + cases[i].json;
    AnswerWithSettings(settings + "}");

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Defaults opposite to the expectation, so that a skipped update shows.
        RemoteBool variable("k" + std::to_string(i), !cases[i].expected);
        // Unreadable values give false and do not fall back: the row "yes" starts from the default
        // true and must end as false.
        EXPECT_EQ(variable.Value(), cases[i].expected) << cases[i].json;
    }
}

struct FloatCase {
    const char* json;
    float expected;
};

TEST_F(RemoteVariableTest, FloatReadsAnyNumberAndDecimalTextsWithAPointOnEveryDevice) {
    // A device whose decimals use a comma must not read "0.5" as 5.
    engine::Culture::SetCurrent(engine::Culture(",", "."));
    // Commas are dropped as group separators wherever they stand, so "1,000.5" is 1000.5 and "0,5"
    // becomes 05, which is 5. The largest finite float is kept exactly, while values beyond it
    // give 0 and not infinity.
    const FloatCase cases[] = {
        {"0.5", 0.5f},
        {"\"0.5\"", 0.5f},
        {"3", 3.0f},
        {"-2.25", -2.25f},
        {"\"1e3\"", 1000.0f},
        {"\" 2.5E-1 \"", 0.25f},
        {"\"1,000.5\"", 1000.5f},
        {"0.1", 0.1f},
        {"3.4028234663852886e38", 3.4028234663852886e38f},
        {"1e39", 0.0f},  // beyond the single-precision range
        {"\"-1e39\"", 0.0f},
        {"\"0,5\"", 5.0f},  // a comma only ever separates groups
        {"\"abc\"", 0.0f},
        {"true", 0.0f},
        {"{}", 0.0f},
    };
    std::string settings = "{";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        settings += (i ? "," : "") + ("\"k" + std::to_string(i) + "\":") + cases[i].json;
    AnswerWithSettings(settings + "}");

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        RemoteFloat variable("k" + std::to_string(i), 99.0f);
        // Exact comparison works because both sides are the float nearest to the same decimal.
        EXPECT_EQ(variable.Value(), cases[i].expected) << cases[i].json;
    }
}

TEST_F(RemoteVariableTest, StringsTakeTheValuesTextForm) {
    // Here "json" is a string that happens to contain JSON and is passed on character for
    // character, whereas "object" is a real object and has no text form.
    AnswerWithSettings(
        R"({"text":"abc","int":42,"real":0.5,"whole":7.0,"flag":false,"json":"{\"a\":[1,2]}","object":{"a":1},"empty":""})");
    const std::pair<const char*, const char*> cases[] = {
        {"text", "abc"}, {"int", "42"},     {"real", "0.5"},
        {"whole", "7"},  {"flag", "False"}, {"json", R"({"a":[1,2]})"},
        {"object", ""},  {"empty", ""},
    };
    for (const auto& [key, expected] : cases) {
        RemoteString variable(key, "default");
        EXPECT_EQ(variable.Value(), expected) << key;
        // The conversion operator must agree with Value, as callers may use either.
        EXPECT_EQ(static_cast<std::string>(variable), expected) << key;
    }
    RemoteJsonString json("json", "{}");
    EXPECT_EQ(json.Value(), R"({"a":[1,2]})");
    // Receiving a value leaves the default untouched.
    EXPECT_EQ(json.Default(), "{}");
}

TEST_F(RemoteVariableTest, TextOfEachKindIsTheSameOnEveryDevice) {
    engine::Culture::SetCurrent(engine::Culture(",", "."));
    // No answer is raised in this test, so the variables keep their constructor values and only
    // the formatting is under test.
    RemoteFloat half("", 0.5f);
    RemoteFloat small("", 1e-5f);
    RemoteBool on("", true);
    RemoteBool off("", false);
    RemoteInt negative("", -3);
    EXPECT_EQ(half.ConvertToString(), "0.5");
    EXPECT_EQ(half.ToString(), "0.5");
    // Small values switch to an exponent of at least two digits, here -05.
    EXPECT_EQ(small.ConvertToString(), "1E-05");
    EXPECT_EQ(on.ConvertToString(), "True");
    EXPECT_EQ(off.ConvertToString(), "False");
    EXPECT_EQ(negative.ConvertToString(), "-3");
    // Code that knows only the base class gets the same text through the conversion operator.
    const RemoteVariable& base = negative;
    EXPECT_EQ(static_cast<std::string>(base), "-3");
}

TEST_F(RemoteVariableTest, ReadsItsDefaultUntilSettingsArriveAndLogsNothing) {
    // Reading before the handshake is normal at startup, so it must give the default without
    // logging an error.
    RemoteInt interval("idfaAuthorizationInterval", 3);
    RemoteBool enabled("idfaAuthorizationEnabled", true);
    EXPECT_EQ(static_cast<std::int32_t>(interval), 3);
    EXPECT_EQ(interval.Default(), 3);
    EXPECT_FALSE(interval.IsUpdated());
    EXPECT_TRUE(static_cast<bool>(enabled));
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error), 0u);
}

TEST_F(RemoteVariableTest, AVariableMadeAfterTheReceiptStartsWithTheServersValue) {
    RemoteInt early("lives", 3);
    // The counter has to subscribe before the answer, or the single update would go by unheard.
    UpdateCounter earlyUpdates(early);
    AnswerWithSettings(R"({"lives":5})");
    EXPECT_EQ(early.Value(), 5);
    EXPECT_EQ(earlyUpdates.count, 1);

    // No second answer follows, so the value 5 can only come from the settings the provider
    // already holds.
    RemoteInt late("lives", 3);
    EXPECT_EQ(late.Value(), 5);
    EXPECT_TRUE(late.IsUpdated());
    EXPECT_EQ(late.Default(), 3);
}

TEST_F(RemoteVariableTest, MissingAndNullKeysLeaveTheDefaultWithoutAnEvent) {
    RemoteInt missing("missing", 3);
    RemoteString null("nothing", "keep");
    UpdateCounter missingUpdates(missing);
    UpdateCounter nullUpdates(null);
    AnswerWithSettings(R"({"nothing":null,"other":1})");
    // An absent key and an explicit null are treated alike: no value, no updated flag and no
    // event. This differs from an unreadable value, which overwrites the default.
    EXPECT_EQ(missing.Value(), 3);
    EXPECT_EQ(null.Value(), "keep");
    EXPECT_FALSE(missing.IsUpdated());
    EXPECT_FALSE(null.IsUpdated());
    // Counts only go up, so a sum of zero means that neither variable raised its event.
    EXPECT_EQ(missingUpdates.count + nullUpdates.count, 0);

    // The constructor's path has to follow the same rule for null as the event's path.
    RemoteString lateNull("nothing", "late");
    EXPECT_EQ(lateNull.Value(), "late");
    EXPECT_FALSE(lateNull.IsUpdated());
}

TEST_F(RemoteVariableTest, AVariableWithoutAKeyIsAConstant) {
    // Comparing listener counts shows that such a variable does not subscribe to the provider at
    // all.
    const std::size_t before = Provider().RemoteSettingsReceived().Count();
    RemoteInt constant("", 4);
    EXPECT_EQ(Provider().RemoteSettingsReceived().Count(), before);
    // The answer even has a member under the very key the variable was given, and the variable
    // must still ignore it.
    AnswerWithSettings(R"({"":9})");
    EXPECT_EQ(constant.Value(), 4);
    EXPECT_FALSE(constant.IsUpdated());
}

TEST_F(RemoteVariableTest, VariablesUpdateInTheOrderTheyWereMadeAndLeaveTheListWhenDestroyed) {
    std::vector<std::string> order;
    RemoteInt first("a", 0);
    // Held by pointer so that it can be destroyed in the middle of the delivery.
    auto second = std::make_unique<RemoteInt>("a", 0);
    RemoteInt third("a", 0);
    // Taken while all three variables are subscribed, so that one removal shows as count - 1.
    const auto count = Provider().RemoteSettingsReceived().Count();
    auto onFirst = engine::Delegate<>::Wrap([&] { order.push_back("first"); });
    auto onThird = engine::Delegate<>::Wrap([&] { order.push_back("third"); });
    first.ValueUpdated().Subscribe(onFirst);
    third.ValueUpdated().Subscribe(onThird);
    // The first variable's listener drops the second one while the receipt is being handed out.
    auto dropSecond = engine::Delegate<>::Wrap([&] { second.reset(); });
    // The first variable is updated before the second, so the second is gone before its turn. The
    // provider must neither call it nor lose its place in the list, or the third would miss the
    // answer.
    first.ValueUpdated().Subscribe(dropSecond);

    AnswerWithSettings(R"({"a":1})");
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third"}));
    // The second variable has no recorder in order, so its removal is shown by this count.
    EXPECT_EQ(Provider().RemoteSettingsReceived().Count(), count - 1);
    EXPECT_EQ(third.Value(), 1);
}

TEST_F(RemoteVariableTest, OfflineCopyThenTheServerUpdatesEachPresentVariableTwice) {
    // The saved copy must be in place before the connection trouble is signalled, because that is
    // when the variables receive it.
    engine::Prefs::SetString("settings", R"({"lives":4,"speed":1.5,"tutorial":"off"})");
    RemoteInt lives("lives", 3);
    RemoteFloat speed("speed", 1.0f);
    RemoteString tutorial("tutorial", "on");
    UpdateCounter livesUpdates(lives);
    UpdateCounter speedUpdates(speed);
    UpdateCounter tutorialUpdates(tutorial);

    // Waiting for a connection makes the provider hand out the saved settings: 4, 1.5 and "off"
    // replace the defaults 3, 1 and "on".
    NoConnection();
    EXPECT_EQ(lives.Value(), 4);
    EXPECT_EQ(speed.Value(), 1.5f);
    EXPECT_EQ(tutorial.Value(), "off");

    // The handshake succeeds on a retry; its settings drop "tutorial".
    ZanGm::SetStatus(InitializationStatus::Failed);
    AnswerWithSettings(R"({"lives":6,"speed":2})");
    EXPECT_EQ(lives.Value(), 6);
    EXPECT_EQ(speed.Value(), 2.0f);
    // A key the server no longer sends keeps its last value, here the one from the offline copy,
    // and does not return to the default "on".
    EXPECT_EQ(tutorial.Value(), "off");
    // Lives and speed are updated once by the copy and once by the server; tutorial only by the
    // copy.
    EXPECT_EQ(livesUpdates.count, 2);
    EXPECT_EQ(speedUpdates.count, 2);
    EXPECT_EQ(tutorialUpdates.count, 1);
}

TEST_F(RemoteVariableTest, VariablesSeeTheServersValuesBeforeOtherListenersOfTheAnswer) {
    // The default is the opposite of the server's value, so a listener that ran too early would
    // see true.
    RemoteBool authenticate("idfaAuthenticationOnInitialize", true);
    // Empty until the callback runs, which keeps "never called" apart from "saw false".
    std::optional<bool> seen;
    // The fixture creates the provider in SetUp, before this callback is registered; the variable
    // must already be updated when the callback reads it.
    ZanGm::DoAfterInitialized([&] { seen = authenticate.Value(); });
    AnswerWithSettings(R"({"idfaAuthenticationOnInitialize":false})");
    ASSERT_TRUE(seen.has_value());
    EXPECT_FALSE(*seen);
}

}  // namespace
