/*
 * Works out the interface culture and the language name from the process's locale variables. The
 * steps form a chain: ProcessLocale picks the variable, CultureNameFromPosixLocale turns it into a
 * culture name, and LanguageNameFromCultureName looks that up in the language table. A scripted
 * text in the default service replaces the result of its step.
 */
#include "platform/device/SystemLocale.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/text/Ascii.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<SystemLocale, DefaultSystemLocale>;

constexpr std::string_view kFallbackCulture = "en-US";

std::string ProcessLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable set to an empty text counts as unset: an empty LC_ALL with LANG=de_DE gives
        // "de_DE".
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

// Empty text fails, so a missing part never passes as valid. The cast matters because the cctype
// functions are undefined for negative char values.
bool AllOf(std::string_view text, int (*test)(int)) {
    if (text.empty()) return false;
    for (char c : text)
        if (!test(static_cast<unsigned char>(c))) return false;
    return true;
}

// Codes are compared with lower-case text, so they must be in lower case here. Several codes may
// share one name, as "he" and "iw" do.
struct LanguageName {
    std::string_view code;
    std::string_view name;
};

// ISO 639 codes (with Android's old aliases) of the languages the engine's list names.
constexpr std::array<LanguageName, 48> kLanguages{{
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"no", "Norwegian"},
    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},         {"zh", "Chinese"},
}};
}  // namespace

SystemLocale& SystemLocale::Get() {
    return Slot::Get();
}
void SystemLocale::Install(std::shared_ptr<SystemLocale> locale) {
    Slot::Install(std::move(locale));
}

DefaultSystemLocale& DefaultSystemLocale::Instance() {
    return Slot::DefaultInstance();
}

std::string DefaultSystemLocale::SystemLanguage() {
    if (language_) return *language_;
    // Goes through the culture, so scripting only the culture name changes the language too:
    // "de-AT" gives "German".
    return LanguageNameFromCultureName(UiCultureName());
}

std::string DefaultSystemLocale::UiCultureName() {
    if (culture_) return *culture_;
    return CultureNameFromPosixLocale(ProcessLocale());
}

std::string CultureNameFromPosixLocale(std::string_view posixLocale) {
    // Cuts off the encoding and the modifier, whichever comes first; with neither, the whole name
    // stays.
    std::string_view name = posixLocale.substr(0, posixLocale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return std::string(kFallbackCulture);
    const std::size_t split = name.find('_');
    // Without an underscore split is npos, and substr then takes the whole name.
    const std::string_view language = name.substr(0, split);
    if (language.size() < 2 || language.size() > 3 || !AllOf(language, [](int c) { return std::isalpha(c); }))
        return std::string(kFallbackCulture);
    std::string culture = engine::Ascii::ToLower(language);
    if (split != std::string_view::npos) {
        const std::string_view region = name.substr(split + 1);
        // Digits are allowed because a region can be a number: "es_419" becomes "es-419". A
        // malformed region discards the language as well, so "de_" and "de_A" both give "en-US".
        if (region.size() < 2 || region.size() > 3 || !AllOf(region, [](int c) { return std::isalnum(c); }))
            return std::string(kFallbackCulture);
        culture += '-';
        culture += engine::Ascii::ToUpper(region);
    }
    return culture;
}

std::string LanguageNameFromCultureName(std::string_view cultureName) {
    const std::size_t split = cultureName.find('-');
    // Both parts are brought to one case, so "ZH-tw" and "zh-TW" give the same result.
    const std::string language = engine::Ascii::ToLower(cultureName.substr(0, split));
    const std::string rest = split == std::string_view::npos
                                 ? std::string()
                                 : engine::Ascii::ToUpper(cultureName.substr(split + 1));
    for (const auto& entry : kLanguages) {
        if (entry.code != language) continue;
        // Chinese alone needs the rest of the culture name, since the engine's list splits it by
        // script.
        if (entry.name != "Chinese") return std::string(entry.name);
        // Taiwan, Hong Kong, Macao and the Hant script write traditional characters.
        const bool traditional = rest == "TW" || rest == "HK" || rest == "MO" || rest.starts_with("HANT");
        // "zh-Hant-HK" leaves "HANT-HK" and is traditional by its prefix. The regions must match
        // the whole rest, so "zh-Hans-TW" leaves "HANS-TW" and is simplified, as is plain "zh".
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    return "Unknown";
}

}  // namespace platform
