/*
 * Checks the two conversions that lead from a POSIX locale name to a culture name such as "de-AT"
 * and on to a language word such as "German", then the service that applies them to the process
 * environment. Scripted values override what the service would otherwise derive.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/device/SystemLocale.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::CultureNameFromPosixLocale;
using platform::LanguageNameFromCultureName;

TEST(SystemLocaleTest, PosixLocaleNamesBecomeCultureNames) {
    // The encoding and modifier are cut off, "_" becomes "-" and the region is upper-cased, so
    // "pt_br" gives "pt-BR". A name that does not fit is not used in part: an empty region, a
    // digit in the language or a third section turns the whole result into "en-US".
    const struct {
        const char* posix;
        const char* culture;
    } cases[] = {{"en_US.UTF-8", "en-US"},
                 {"de_AT.UTF-8@euro", "de-AT"},
                 {"fr", "fr"},
                 {"pt_br", "pt-BR"},
                 {"es_419", "es-419"},
                 {"", "en-US"},
                 {"C", "en-US"},
                 {"C.UTF-8", "en-US"},
                 {"POSIX", "en-US"},
                 {"x", "en-US"},
                 {"en_", "en-US"},
                 {"e1_US", "en-US"},
                 {"en_US_X", "en-US"}};
    for (const auto& c : cases) EXPECT_EQ(CultureNameFromPosixLocale(c.posix), c.culture) << c.posix;
}

TEST(SystemLocaleTest, CultureNamesGiveTheEnginesLanguageWords) {
    // The region usually does not matter, but for Chinese it picks the script, and plain "zh"
    // counts as simplified. "in" and "iw" are the older codes for Indonesian and Hebrew. Unlisted
    // or empty names give "Unknown" rather than falling back to English.
    const struct {
        const char* culture;
        const char* language;
    } cases[] = {{"en-US", "English"},
                 {"de-AT", "German"},
                 {"zh-CN", "ChineseSimplified"},
                 {"zh-TW", "ChineseTraditional"},
                 {"zh-Hant", "ChineseTraditional"},
                 {"zh", "ChineseSimplified"},
                 {"nb-NO", "Norwegian"},
                 {"sr-RS", "SerboCroatian"},
                 {"in-ID", "Indonesian"},
                 {"iw-IL", "Hebrew"},
                 {"tlh", "Unknown"},
                 {"", "Unknown"}};
    for (const auto& c : cases) EXPECT_EQ(LanguageNameFromCultureName(c.culture), c.language) << c.culture;
}

class DefaultSystemLocaleTest : public testsupport::EngineTest {};

TEST_F(DefaultSystemLocaleTest, ReadsTheProcessLocaleUnlessScripted) {
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    auto& locale = platform::SystemLocale::Get();
    EXPECT_EQ(locale.UiCultureName(), "ja-JP");
    EXPECT_EQ(locale.SystemLanguage(), "Japanese");
    ::unsetenv("LC_ALL");

    // Scripting the culture name also moves the language, which is derived from it. A language
    // scripted on its own, as below, takes precedence over that derivation.
    platform::DefaultSystemLocale::Instance().ScriptUiCultureName("it-IT");
    EXPECT_EQ(locale.UiCultureName(), "it-IT");
    EXPECT_EQ(locale.SystemLanguage(), "Italian");
    platform::DefaultSystemLocale::Instance().ScriptSystemLanguage("Unknown");
    EXPECT_EQ(locale.SystemLanguage(), "Unknown");
}

}  // namespace
