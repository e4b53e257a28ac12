#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// The kinds of data use the player's consent covers.
enum class AnalyticsConsentType { AdStorage, AnalyticsStorage, AdUserData, AdPersonalization };
enum class AnalyticsConsentStatus { Granted, Denied };

// One named event parameter: a text, a whole number or a floating-point number.
struct AnalyticsParameter {
    std::string Name;
    std::variant<std::string, std::int64_t, double> Value;
    bool operator==(const AnalyticsParameter&) const = default;
};

// The analytics service of the crash-reporting family: collection switch, consent per data use, events.
class CrashAnalytics {
  public:
    virtual ~CrashAnalytics() = default;

    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetConsent(const std::map<AnalyticsConsentType, AnalyticsConsentStatus>& consent) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;

    // The installed implementation, else the default (DefaultCrashAnalytics).
    static CrashAnalytics& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<CrashAnalytics> analytics);
};

// The stand-in: records every call in order.
class DefaultCrashAnalytics : public CrashAnalytics {
  public:
    struct Event {
        std::string Name;
        std::vector<AnalyticsParameter> Parameters;
    };

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetConsent(const std::map<AnalyticsConsentType, AnalyticsConsentStatus>& consent) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    // "SetAnalyticsCollectionEnabled(true)", "SetConsent", "LogEvent" in call order.
    const std::vector<std::string>& Calls() const { return calls_; }
    const std::vector<bool>& CollectionSwitches() const { return collection_; }
    const std::vector<std::map<AnalyticsConsentType, AnalyticsConsentStatus>>& Consents() const {
        return consents_;
    }
    const std::vector<Event>& Events() const { return events_; }

    static DefaultCrashAnalytics& Instance();

  private:
    std::vector<std::string> calls_;
    std::vector<bool> collection_;
    std::vector<std::map<AnalyticsConsentType, AnalyticsConsentStatus>> consents_;
    std::vector<Event> events_;
};

}  // namespace platform
