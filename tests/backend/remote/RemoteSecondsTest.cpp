#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "backend/remote/RemoteSeconds.h"
#include "engine/core/Log.h"
#include "tests/backend/remote/RemoteSettingsFixture.h"

namespace {

using ZantraGM::RemoteSeconds;

class RemoteSecondsTest : public remotetest::RemoteSettingsTest {};

// One server value of a cooldown key, and what a reader in seconds (default 40) and a reader in whole
// seconds (default 75) make of it.
struct SecondsCase {
    const char* json;
    float seconds;
    std::int32_t wholeSeconds;
    bool logged;
};

TEST_F(RemoteSecondsTest, EveryReaderOfACooldownFollowsOneRangeAndWholeReadersTakeTheWholePart) {
    const SecondsCase cases[] = {
        {"45", 45.0f, 45, false},
        {"40.5", 40.5f, 40, false},
        {"\"40.5\"", 40.5f, 40, false},  // a whole-number read of this text would give 0
        {"1", 1.0f, 1, false},
        {"0.99", 40.0f, 75, true},  // below a second: an attempt every frame or two
        {"0", 40.0f, 75, true},
        {"-5", 40.0f, 75, true},
        {"\"soon\"", 40.0f, 75, true},
        {"86400", 86400.0f, 86400, false},
        {"1e30", 86400.0f, 86400, true},  // beyond a day, and beyond any whole-number type
    };
    std::string settings = "{";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        settings += (i ? "," : "") + ("\"k" + std::to_string(i) + "\":") + cases[i].json;
    AnswerWithSettings(settings + "}");

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].json);
        const std::size_t warnings = engine::Log::Count(engine::LogType::Warning, "[RemoteSeconds]");
        RemoteSeconds inSeconds("k" + std::to_string(i), 40.0f);
        RemoteSeconds inWholeSeconds("k" + std::to_string(i), 75.0f);
        EXPECT_FLOAT_EQ(inSeconds.Seconds(), cases[i].seconds);
        EXPECT_EQ(inWholeSeconds.WholeSeconds(), cases[i].wholeSeconds);
        EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "[RemoteSeconds]") > warnings,
                  cases[i].logged);
    }
}

TEST_F(RemoteSecondsTest, AValueArrivingLaterIsCheckedBeforeAnyoneHearsOfIt) {
    RemoteSeconds cooldown("interstitialCooldown", 40.0f);
    float heard = -1.0f;
    auto onUpdated = engine::Delegate<>::Wrap([&] { heard = cooldown.Seconds(); });
    cooldown.ValueUpdated().Subscribe(onUpdated);
    AnswerWithSettings(R"({"interstitialCooldown":0})");
    EXPECT_FLOAT_EQ(heard, 40.0f);
    EXPECT_TRUE(cooldown.IsUpdated());
}

}  // namespace
