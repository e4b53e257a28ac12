/*
 * Feeds server answers, failed connections and status changes to the remote settings provider and
 * checks three results: what its getters return, which text stays in the preferences under
 * "settings", and which notices go out. The fixture collects the notices in two lists of flags. An
 * entry in `received` is there as soon as an answer or failure has been handled, while
 * `initialized` fills after simulated time has run, so tests call Watch before the event and
 * RunFor before reading the second list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/remote/RemoteInt.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "foundation/scheduling/CoroutineController.h"
#include "tests/backend/remote/RemoteSettingsFixture.h"

namespace {

using namespace ZantraGM;
using engine::LogType;
using remotetest::UpdateCounter;

class ZanGmRemoteSettingsTest : public remotetest::RemoteSettingsTest {};

constexpr const char* kNotReceived = "YolRemoteSettings did NOT received!";

TEST_F(ZanGmRemoteSettingsTest, QueriesBeforeAnySettingsLogAndGiveTheCallersDefault) {
    auto& provider = Provider();
    EXPECT_FALSE(provider.HasKey("a"));
    // The defaults here differ from 0, false and an empty text, so a getter that returned a blank
    // value instead of the caller's would fail.
    EXPECT_EQ(provider.GetInt("a", 7), 7);
    EXPECT_EQ(provider.GetFloat("a", 1.5f), 1.5f);
    EXPECT_TRUE(provider.GetBool("a", true));
    EXPECT_EQ(provider.GetString("a", "x"), "x");
    EXPECT_EQ(provider.GetArray<std::int32_t>("a", {1}), std::vector<std::int32_t>{1});
    // One error per query: HasKey, the four scalar getters and GetArray make six.
    EXPECT_EQ(engine::Log::Count(LogType::Error, kNotReceived), 6u);
    EXPECT_EQ(engine::Log::Count(LogType::Error, "[ZanRemoteSettingsProvider] : YolRemoteSettings"), 6u);
}

TEST_F(ZanGmRemoteSettingsTest, GettersOnAPresentKeyGiveTheParsedValueNotTheDefault) {
    AnswerWithSettings(R"({"bad":"12abc","n":12,"nothing":null,"list":[1]})");
    auto& provider = Provider();
    // "12abc" is present but is no number, so the result is 0 and not the caller's 5. The default
    // is reserved for absent keys.
    EXPECT_EQ(provider.GetInt("bad", 5), 0);
    EXPECT_EQ(provider.GetFloat("bad", 5.0f), 0.0f);
    EXPECT_FALSE(provider.GetBool("bad", true));
    EXPECT_EQ(provider.GetInt("missing", 5), 5);
    EXPECT_EQ(provider.GetInt("n", 5), 12);
    EXPECT_EQ(provider.GetString("n", "d"), "12");
    // JSON null counts as absent everywhere.
    EXPECT_FALSE(provider.HasKey("nothing"));
    EXPECT_EQ(provider.GetInt("nothing", 5), 5);
    EXPECT_TRUE(provider.GetBool("nothing", true));
    EXPECT_EQ(provider.GetString("nothing", "d"), "d");
    EXPECT_EQ(provider.GetArray<std::int32_t>("nothing", {9}), std::vector<std::int32_t>{9});
    EXPECT_TRUE(provider.HasKey("list"));
    // Neither the unreadable "12abc" nor the null entry counts as an error once settings are held.
    EXPECT_EQ(engine::Log::Count(LogType::Error), 0u);
}

TEST_F(ZanGmRemoteSettingsTest, ArraysKeepTheElementsThatConvertOrGiveACopyOfTheDefault) {
    // In "reals", 7.5 gives 8 while 6.5 gives 6 and -2.5 gives -2; true counts as 1 and " 3 " as 3
    // despite its blanks. The null, the object and the nested list are dropped.
    AnswerWithSettings(R"({
        "mixed":[1,"2","x"], "onlyBad":["x"], "empty":[], "notList":5,
        "reals":[7.5,6.5,-2.5,1e10,-1,true,null,{},[1]," 3 "],
        "floats":[1,"2.5",1e39,"x",0.25,false],
        "flags":[true,"FALSE",0,2,"x",0.5],
        "texts":[1,0.5,true,"a",null,[1],{"b":2}]
    })");
    auto& provider = Provider();
    EXPECT_EQ(provider.GetArray<std::int32_t>("mixed", {}), (std::vector<std::int32_t>{1, 2}));
    // With no element left after conversion the whole default comes back, as it does for an empty
    // list or a missing key.
    EXPECT_EQ(provider.GetArray<std::int32_t>("onlyBad", {4, 5}), (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(provider.GetArray<std::int32_t>("empty", {4}), (std::vector<std::int32_t>{4}));
    EXPECT_EQ(provider.GetArray<std::int32_t>("missing", {4}), (std::vector<std::int32_t>{4}));
    // Checked before the "notList" query, because dropped elements and empty lists must stay
    // silent while a value of the wrong kind logs an error.
    EXPECT_EQ(engine::Log::Count(LogType::Error), 0u);
    EXPECT_EQ(provider.GetArray<std::int32_t>("notList", {4}), (std::vector<std::int32_t>{4}));
    EXPECT_EQ(engine::Log::Count(LogType::Error, "Incoming object is NOT list!!!!"), 1u);

    // Reals round half to even; one beyond the 32-bit range is skipped.
    EXPECT_EQ(provider.GetArray<std::int32_t>("reals", {}), (std::vector<std::int32_t>{8, 6, -2, -1, 1, 3}));
    // 1e39 is beyond the range of a float and is dropped like "x"; false converts to 0.
    EXPECT_EQ(provider.GetArray<float>("floats", {}), (std::vector<float>{1.0f, 2.5f, 0.25f, 0.0f}));
    // Text is matched without regard to case, and a number other than zero is true, so 2 and 0.5
    // both give true. Just "x" is dropped.
    EXPECT_EQ(provider.GetArray<bool>("flags", {}), (std::vector<bool>{true, false, false, true, true}));
    // Scalars turn into text, with true written as "True"; null, the list and the object are left
    // out.
    EXPECT_EQ(provider.GetArray<std::string>("texts", {}),
              (std::vector<std::string>{"1", "0.5", "True", "a"}));
}

TEST_F(ZanGmRemoteSettingsTest, InitializedComesOneFixedStepOfScaledTimeAfterTheReceipt) {
    Watch();
    int waited = 0;
    Provider().DoAfterInitialized([&] { ++waited; });
    AnswerWithSettings(R"({"a":1})");
    EXPECT_EQ(received, std::vector<bool>{true});
    // The receipt is announced inside the answer itself, but the second notice waits in the named
    // coroutine checked below.
    EXPECT_TRUE(initialized.empty());
    EXPECT_TRUE(ZantraCoroutine::CoroutineController::IsCoroutineRunning("gmRemoteSettingsInitialization"));

    // Scaled time: nothing while the game is paused.
    engine::Time::SetTimeScale(0.0f);
    RunFor(1.0, 0.01);
    EXPECT_TRUE(initialized.empty());
    engine::Time::SetTimeScale(1.0f);
    // A single frame of 0.01 s is too short for the wait; the further 0.03 s completes it.
    RunFor(0.01, 0.01);
    EXPECT_TRUE(initialized.empty());
    EXPECT_FALSE(Provider().IsInitialized());
    RunFor(0.03, 0.01);
    EXPECT_EQ(initialized, std::vector<bool>{true});
    EXPECT_TRUE(Provider().IsInitialized());
    EXPECT_EQ(waited, 1);

    // Once initialized, the callback runs inside the call itself, so no frame is needed before the
    // check.
    int late = 0;
    Provider().DoAfterInitialized([&] { ++late; });
    EXPECT_EQ(late, 1);
    RunFor(0.1);
    // More time repeats neither the earlier callback nor the notice: both are one-time results of
    // a receipt.
    EXPECT_EQ(waited, 1);
    EXPECT_EQ(initialized.size(), 1u);
}

TEST_F(ZanGmRemoteSettingsTest, FirstStartWithoutConnectionOrCopyGoesOnWithDefaults) {
    RemoteInt lives("lives", 3);
    Watch();
    bool gate = false;
    Provider().DoAfterInitialized([&] { gate = true; });
    NoConnection();
    // The notice goes out even though nothing was obtained; its flag says whether settings are
    // held.
    EXPECT_EQ(received, std::vector<bool>{false});
    EXPECT_FALSE(Provider().IsRemoteSettingsReceived());
    EXPECT_EQ(lives.Value(), 3);
    RunFor(0.05);
    EXPECT_EQ(initialized, std::vector<bool>{false});
    // Code waiting on the gate must not hang when there are no settings, so it runs although the
    // flag is false.
    EXPECT_TRUE(gate);
    // Going on with defaults must not write a copy, or the next start would take it for real
    // settings.
    EXPECT_FALSE(engine::Prefs::HasKey("settings"));
    EXPECT_EQ(engine::Log::Count(LogType::Error), 0u);
}

TEST_F(ZanGmRemoteSettingsTest, OfflineFallbackRunsOnceThenAServerReceiptReplacesTheCopy) {
    engine::Prefs::SetString("settings", R"({"a":1,"b":2})");
    Watch();
    // The failed status makes the provider load the stored copy, which counts as a receipt with
    // the flag true.
    ZanGm::SetStatus(InitializationStatus::Failed);
    EXPECT_EQ(received, std::vector<bool>{true});
    EXPECT_EQ(Provider().GetInt("a", 0), 1);
    RunFor(0.05);
    EXPECT_EQ(initialized, std::vector<bool>{true});

    // Later failures and waits do not reload the copy.
    ZanGm::SetStatus(InitializationStatus::Initializing);
    NoConnection();
    ZanGm::SetStatus(InitializationStatus::Failed);
    EXPECT_EQ(received.size(), 1u);

    AnswerWithSettings(R"({"a":5})");
    EXPECT_EQ(received, (std::vector<bool>{true, true}));
    EXPECT_EQ(Provider().GetInt("a", 0), 5);
    // The new settings replace the old ones as a whole. "b" existed in the stored copy alone, so a
    // merge would have kept it.
    EXPECT_FALSE(Provider().HasKey("b"));
    EXPECT_EQ(engine::Prefs::GetString("settings"), R"({"a":5})");
    RunFor(0.05);
    // The first wait had already ended, so the second receipt starts its own and gives a second
    // notice.
    EXPECT_EQ(initialized, (std::vector<bool>{true, true}));

    // The receipt left both subscriptions: nothing reaches the provider any more.
    ZanGm::SetStatus(InitializationStatus::Failed);
    AnswerWithSettings(R"({"a":9})");
    EXPECT_EQ(received.size(), 2u);
    EXPECT_EQ(Provider().GetInt("a", 0), 5);
}

TEST_F(ZanGmRemoteSettingsTest, TwoReceiptsWithinOneFixedStepGiveOneNotificationWithTheHeldFlag) {
    Watch();
    NoConnection();  // no stored copy: nothing held
    AnswerWithSettings(R"({"a":1})");
    EXPECT_EQ(received, (std::vector<bool>{false, true}));
    RunFor(0.1);
    // The first receipt's wait is still running when the second arrives, so they share it. The
    // flag is taken when the wait ends: true, not the false of the first receipt.
    EXPECT_EQ(initialized, std::vector<bool>{true});
}

TEST_F(ZanGmRemoteSettingsTest, TheDecodedTextIsCachedNeverTheEnvelope) {
    // Stand-alone decoder for the test: it cuts the four characters of "ENV:" and throws on text
    // without them.
    ZanGmRemoteSettings::SetSettingsTextDecoder([](const std::string& text) {
        if (text.rfind("ENV:", 0) != 0) throw std::runtime_error("not an envelope");
        return text.substr(4);
    });
    RemoteInt lives("lives", 3);
    AnswerWithSettings(R"(ENV:{"lives":8})");
    EXPECT_EQ(lives.Value(), 8);
    // What is stored is the opened text, with the prefix gone.
    EXPECT_EQ(engine::Prefs::GetString("settings"), R"({"lives":8})");
}

TEST_F(ZanGmRemoteSettingsTest, SettingsThatCannotBeOpenedLeaveTheStoredCopyAndTheGateGoesOn) {
    engine::Prefs::SetString("settings", R"({"lives":4})");
    ZanGmRemoteSettings::SetSettingsTextDecoder(
        [](const std::string&) -> std::string { throw std::runtime_error("bad padding"); });
    RemoteInt lives("lives", 3);
    Watch();
    AnswerWithSettings("garbage");
    EXPECT_EQ(engine::Log::Count(LogType::Error, "could not be opened: bad padding"), 1u);
    EXPECT_EQ(engine::Prefs::GetString("settings"), R"({"lives":4})");
    // The stored copy is kept but not loaded in place of the bad answer: the value is the default
    // 3, not the stored 4.
    EXPECT_EQ(lives.Value(), 3);
    // The flag is true although nothing could be opened, so it does not promise that a given key
    // can be read.
    EXPECT_EQ(received, std::vector<bool>{true});
    RunFor(0.05);
    EXPECT_EQ(initialized, std::vector<bool>{true});
}

TEST_F(ZanGmRemoteSettingsTest, AnAnswerWithoutReadableSettingsStillOpensTheGate) {
    struct Case {
        const char* name;
        engine::Json parameters;
        // True where the settings field is a text: it then replaces the stored copy even if it
        // cannot be parsed into an object.
        bool storesText;
    };
    const Case cases[] = {
        {"no settings", engine::Json{{"playerId", 42}}, false},
        {"null settings", engine::Json{{"playerId", 42}, {"settings", nullptr}}, false},
        {"settings not a text", engine::Json{{"playerId", 42}, {"settings", engine::Json{{"a", 1}}}}, false},
        {"text not JSON", engine::Json{{"playerId", 42}, {"settings", "{\"a\":"}}, true},
        {"text not an object", engine::Json{{"playerId", 42}, {"settings", "[1,2]"}}, true},
    };
    for (const auto& c : cases) {
        // The reset has to come first, since log capture, the fixed step and the stored copy are
        // set up again after it for each case.
        engine::Engine::ResetProcessState();
        engine::Log::SetCapture(true);
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Prefs::SetString("settings", R"({"a":4})");
        Watch();
        Answer(c.parameters);
        EXPECT_EQ(received, std::vector<bool>{true}) << c.name;
        // The stored copy holds "a", so finding the key would mean that the provider had fallen
        // back to it.
        EXPECT_FALSE(Provider().HasKey("a")) << c.name;
        EXPECT_EQ(engine::Prefs::GetString("settings"),
                  c.storesText ? c.parameters["settings"].get<std::string>() : std::string(R"({"a":4})"))
            << c.name;
        EXPECT_EQ(engine::Log::Count(LogType::Error), 1u) << c.name;
        RunFor(0.05);
        EXPECT_EQ(initialized, std::vector<bool>{true}) << c.name;
        // These lists belong to the fixture, not to the process state that is reset, so they would
        // carry over into the next case.
        received.clear();
        initialized.clear();
    }
}

TEST_F(ZanGmRemoteSettingsTest, TheFacadesProviderIsMadeOnceAndSubscribesOnce) {
    auto& provider = ZanGm::RemoteSettings();
    EXPECT_EQ(&ZanGm::RemoteSettings(), &provider);
    // The facade and the fixture must reach the same object; a second provider would subscribe and
    // hold settings separately.
    EXPECT_EQ(&provider, static_cast<ZanRemoteSettingsProvider*>(&Provider()));
    EXPECT_EQ(ZanGm::Initialized().Count(), 1u);
    EXPECT_EQ(ZanGm::StatusChanged().Count(), 1u);
    // Even an empty settings object is a full receipt, after which the provider gives up both
    // subscriptions.
    AnswerWithSettings("{}");
    EXPECT_EQ(ZanGm::Initialized().Count(), 0u);
    EXPECT_EQ(ZanGm::StatusChanged().Count(), 0u);
}

}  // namespace
