/*
 * Works out the current language and looks up terms in it, from tables filled through AddLanguage
 * and AddTerm. Both setters accept enabled languages only and go through Choose, which stores the
 * code and raises LanguageChanged when the effective one differs. GetTranslation asks for the
 * current code on each call, so it follows a choice at once.
 */
#include "platform/localisation/Localisation.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "platform/ServiceSlot.h"
#include "platform/device/SystemLocale.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<Localisation, DefaultLocalisation>;

// "English (Canada)" is "English"; a name without a region part stays as it is.
std::string_view WithoutRegion(std::string_view name) {
    // "Portuguese (Brazil)" is cut at the bracket to "Portuguese ", and the loop then drops the
    // trailing blank.
    std::size_t open = name.find('(');
    if (open == std::string_view::npos) return name;
    name = name.substr(0, open);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}
}  // namespace

Localisation& Localisation::Get() {
    return Slot::Get();
}
void Localisation::Install(std::shared_ptr<Localisation> localisation) {
    Slot::Install(std::move(localisation));
}

engine::Event<>& Localisation::LanguageChanged() {
    // The event belongs to no instance, so listeners stay subscribed when Install swaps the
    // implementation.
    static engine::ProcessLocal<engine::Event<>> changed([](engine::Event<>& e) { e.Clear(); });
    return *changed;
}

DefaultLocalisation& DefaultLocalisation::Instance() {
    return Slot::DefaultInstance();
}

std::string DefaultLocalisation::DeviceLanguage() {
    if (deviceLanguage_) return *deviceLanguage_;
    return SystemLocale::Get().SystemLanguage();
}

std::string DefaultLocalisation::GetLanguageCode(std::string_view languageName) {
    // Disabled languages count here, unlike in FindEnabled. The full-name pass covers the whole
    // table first, so "English" finds its own entry even behind "English (Canada)".
    for (const Language& l : languages_)
        if (l.Name == languageName) return l.Code;
    for (const Language& l : languages_)
        if (WithoutRegion(l.Name) == WithoutRegion(languageName)) return l.Code;
    return {};
}

// The pointer leads into languages_, so it must not be kept across AddLanguage, which may move or
// overwrite entries.
const DefaultLocalisation::Language* DefaultLocalisation::FindEnabled(std::string_view languageName) const {
    for (const Language& l : languages_)
        if (l.Enabled && l.Name == languageName) return &l;
    for (const Language& l : languages_)
        if (l.Enabled && WithoutRegion(l.Name) == WithoutRegion(languageName)) return &l;
    return nullptr;
}

bool DefaultLocalisation::HasLanguage(std::string_view languageName) {
    return FindEnabled(languageName) != nullptr;
}

std::string DefaultLocalisation::CurrentLanguageCode() {
    // A chosen code is returned as stored, without another look at the table; until then the
    // answer is worked out anew on each call.
    if (currentCode_) return *currentCode_;
    if (const Language* device = FindEnabled(DeviceLanguage())) return device->Code;
    for (const Language& l : languages_)
        if (l.Enabled) return l.Code;
    return {};
}

void DefaultLocalisation::SetCurrentLanguageCode(std::string_view languageCode) {
    for (const Language& l : languages_) {
        if (l.Enabled && l.Code == languageCode) {
            Choose(l.Code);
            return;
        }
    }
    engine::Log::Warning("[Localisation] No enabled language has the code \"" + std::string(languageCode) +
                         "\"");
}

void DefaultLocalisation::SetCurrentLanguage(std::string_view languageName) {
    if (const Language* l = FindEnabled(languageName)) {
        Choose(l->Code);
        return;
    }
    engine::Log::Warning("[Localisation] No enabled language is called \"" + std::string(languageName) +
                         "\"");
}

void DefaultLocalisation::Choose(const std::string& code) {
    // Read before the assignment, as the old language may come from the device or the table.
    // Choosing the language already in effect therefore fixes it without raising the event.
    const std::string before = CurrentLanguageCode();
    currentCode_ = code;
    if (code != before) LanguageChanged().Raise();
}

std::optional<std::string> DefaultLocalisation::GetTranslation(std::string_view term) {
    auto translations = terms_.find(term);
    if (translations == terms_.end()) return std::nullopt;
    // No other language is tried when this one lacks the term.
    auto text = translations->second.find(CurrentLanguageCode());
    if (text == translations->second.end()) return std::nullopt;
    return text->second;
}

void DefaultLocalisation::AddLanguage(std::string name, std::string code, bool enabled) {
    // The search must run before name is moved from. Replacing in place keeps the entry's
    // position, which decides the fallback language and which region-free match comes first.
    auto same =
        std::find_if(languages_.begin(), languages_.end(), [&](const Language& l) { return l.Name == name; });
    Language language{std::move(name), std::move(code), enabled};
    if (same != languages_.end())
        *same = std::move(language);
    else
        languages_.push_back(std::move(language));
}

void DefaultLocalisation::AddTerm(std::string term, std::string languageCode, std::string translation) {
    terms_[std::move(term)][std::move(languageCode)] = std::move(translation);
}

}  // namespace platform
