#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The consent-management SDK's view of the player's consent.
enum class ConsentInformationStatus : int { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
};

struct ConsentFormError {
    int ErrorCode = 0;
    std::string Message;
};

// The consent-management SDK: refreshes what the player's region requires and shows its consent form.
// Its callbacks come on the main thread, with an error or none.
class ConsentManagement {
  public:
    using Callback = std::function<void(const std::optional<ConsentFormError>&)>;

    virtual ~ConsentManagement() = default;

    // Refreshes the consent information; the callback reports the outcome.
    virtual void Update(const ConsentRequestParameters& parameters, Callback onUpdated) = 0;
    virtual ConsentInformationStatus ConsentStatus() = 0;
    // Loads the consent form and shows it when the status requires it; the callback comes once the form is
    // dismissed (at once when no form was needed).
    virtual void LoadAndShowConsentFormIfRequired(Callback onDismissed) = 0;

    // The installed implementation, else the default (DefaultConsentManagement).
    static ConsentManagement& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<ConsentManagement> consent);
};

// The stand-in. Its status starts Unknown; tests script it, the errors of the two steps and the status the
// player's answer leaves behind. Callbacks arrive at the start of the next frame.
class DefaultConsentManagement : public ConsentManagement {
  public:
    DefaultConsentManagement();
    DefaultConsentManagement(const DefaultConsentManagement&) = delete;
    DefaultConsentManagement& operator=(const DefaultConsentManagement&) = delete;

    void Update(const ConsentRequestParameters& parameters, Callback onUpdated) override;
    ConsentInformationStatus ConsentStatus() override { return status_; }
    void LoadAndShowConsentFormIfRequired(Callback onDismissed) override;

    void ScriptStatus(ConsentInformationStatus status) { status_ = status; }
    // The status a successful update leaves (none: unchanged).
    void ScriptStatusAfterUpdate(std::optional<ConsentInformationStatus> status) { afterUpdate_ = status; }
    // The status the dismissed form leaves, the player's answer (none: unchanged).
    void ScriptStatusAfterForm(std::optional<ConsentInformationStatus> status) { afterForm_ = status; }
    // Every later update (or form) fails with the error, until scripted back to none.
    void ScriptUpdateError(std::optional<ConsentFormError> error) { updateError_ = std::move(error); }
    void ScriptFormError(std::optional<ConsentFormError> error) { formError_ = std::move(error); }

    const std::vector<ConsentRequestParameters>& Updates() const { return updates_; }
    std::size_t FormRequestCount() const { return formRequests_; }
    // Forms actually shown (the status was Required when asked).
    std::size_t FormShownCount() const { return formsShown_; }

    // The process-wide default instance (the one Get hands out when nothing is installed).
    static DefaultConsentManagement& Instance();

  private:
    void Later(std::function<void(DefaultConsentManagement&)> work);

    std::shared_ptr<bool> alive_;
    ConsentInformationStatus status_ = ConsentInformationStatus::Unknown;
    std::optional<ConsentInformationStatus> afterUpdate_, afterForm_;
    std::optional<ConsentFormError> updateError_, formError_;
    std::vector<ConsentRequestParameters> updates_;
    std::size_t formRequests_ = 0;
    std::size_t formsShown_ = 0;
};

}  // namespace platform
