#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The device's language settings: the system language, named as the engine's language list names it in
// English words ("English", "German", "ChineseSimplified", "Unknown"), and the name of the current
// user-interface culture ("en-US").
class SystemLocale {
  public:
    virtual ~SystemLocale() = default;
    virtual std::string SystemLanguage() = 0;
    virtual std::string UiCultureName() = 0;

    // The installed implementation, else the default (DefaultSystemLocale).
    static SystemLocale& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<SystemLocale> locale);
};

// The default: reads the POSIX locale of the process (LC_ALL, then LC_MESSAGES, then LANG) unless a test
// has scripted the texts. The C and POSIX locales, and no locale at all, read as English, "en-US".
class DefaultSystemLocale : public SystemLocale {
  public:
    std::string SystemLanguage() override;
    std::string UiCultureName() override;

    void ScriptSystemLanguage(std::string language) { language_ = std::move(language); }
    void ScriptUiCultureName(std::string name) { culture_ = std::move(name); }

    // The process-wide default instance (the one Get hands out when nothing is installed).
    static DefaultSystemLocale& Instance();

  private:
    std::optional<std::string> language_;
    std::optional<std::string> culture_;
};

// A POSIX locale name ("de_AT.UTF-8@euro") as a culture name ("de-AT"); "en-US" for "", "C" and "POSIX"
// and for a name that is not of the language[_REGION] form.
std::string CultureNameFromPosixLocale(std::string_view posixLocale);
// The language of a culture name in the engine's English words: "de-AT" is "German", "zh-TW" is
// "ChineseTraditional"; "Unknown" for a language outside the list.
std::string LanguageNameFromCultureName(std::string_view cultureName);

}  // namespace platform
