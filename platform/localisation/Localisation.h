#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace platform {

// The localisation package: the languages the game ships (by English name, such as "English" or
// "Portuguese (Brazil)", each with its code and an enabled flag), the current language, and the
// translations of terms.
class Localisation {
  public:
    virtual ~Localisation() = default;

    // The device's current language, by name ("German").
    virtual std::string DeviceLanguage() = 0;
    // The code of a shipped language ("de" for "German"); empty when no language has the name.
    virtual std::string GetLanguageCode(std::string_view languageName) = 0;
    // Whether an enabled language matches the name: by its full name first, else with the region part
    // ("English (Canada)" is "English") dropped from both sides.
    virtual bool HasLanguage(std::string_view languageName) = 0;
    virtual std::string CurrentLanguageCode() = 0;
    // A code or name that no enabled language has is logged and leaves the current language as it was.
    virtual void SetCurrentLanguageCode(std::string_view languageCode) = 0;
    virtual void SetCurrentLanguage(std::string_view languageName) = 0;
    // The term in the current language; none when it has no translation there.
    virtual std::optional<std::string> GetTranslation(std::string_view term) = 0;

    // The installed implementation, else the default (DefaultLocalisation).
    static Localisation& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<Localisation> localisation);

    // Raised after the current language changed to another one, whichever implementation changed it.
    // Its listeners go at a process-state reset.
    static engine::Event<>& LanguageChanged();
};

// The default: a language table and terms that content (or a test) fills in. The device language is the
// system locale's language unless scripted. Until a language is chosen the current one is the device
// language when the table has it, else the first enabled language.
class DefaultLocalisation : public Localisation {
  public:
    struct Language {
        std::string Name;
        std::string Code;
        bool Enabled = true;
    };

    std::string DeviceLanguage() override;
    std::string GetLanguageCode(std::string_view languageName) override;
    bool HasLanguage(std::string_view languageName) override;
    std::string CurrentLanguageCode() override;
    void SetCurrentLanguageCode(std::string_view languageCode) override;
    void SetCurrentLanguage(std::string_view languageName) override;
    std::optional<std::string> GetTranslation(std::string_view term) override;

    // Adds a language, or replaces the one of the same name.
    void AddLanguage(std::string name, std::string code, bool enabled = true);
    // Adds or replaces the translation of the term in the language of the code.
    void AddTerm(std::string term, std::string languageCode, std::string translation);
    void ScriptDeviceLanguage(std::string languageName) { deviceLanguage_ = std::move(languageName); }
    const std::vector<Language>& Languages() const { return languages_; }

    // The process-wide default instance (the one Get hands out when nothing is installed).
    static DefaultLocalisation& Instance();

  private:
    const Language* FindEnabled(std::string_view languageName) const;
    void Choose(const std::string& code);

    std::vector<Language> languages_;
    // term -> language code -> translation
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> terms_;
    std::optional<std::string> deviceLanguage_;
    std::optional<std::string> currentCode_;
};

}  // namespace platform
