#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The crash-reporting service: how uncaught exceptions count, whose crashes they are, the log lines and
// custom keys that travel with a report, and caught exceptions reported by hand.
class CrashReporting {
  public:
    virtual ~CrashReporting() = default;

    virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void Log(const std::string& message) = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    // The exception's type name and message.
    virtual void LogException(const std::string& typeName, const std::string& message) = 0;

    // The installed implementation, else the default (DefaultCrashReporting).
    static CrashReporting& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<CrashReporting> crashReporting);
};

// The stand-in: records every call; custom keys keep their latest value.
class DefaultCrashReporting : public CrashReporting {
  public:
    struct LoggedException {
        std::string TypeName;
        std::string Message;
    };

    void SetReportUncaughtExceptionsAsFatal(bool fatal) override { fatal_ = fatal; }
    void SetUserId(const std::string& id) override { userId_ = id; }
    void Log(const std::string& message) override { lines_.push_back(message); }
    void SetCustomKey(const std::string& key, const std::string& value) override;
    void LogException(const std::string& typeName, const std::string& message) override;

    const std::optional<bool>& ReportUncaughtExceptionsAsFatal() const { return fatal_; }
    const std::optional<std::string>& UserId() const { return userId_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    // The latest value of the key; none when it was never set.
    std::optional<std::string> CustomKey(const std::string& key) const;
    std::size_t CustomKeyWrites() const { return keyWrites_; }
    const std::vector<LoggedException>& Exceptions() const { return exceptions_; }

    static DefaultCrashReporting& Instance();

  private:
    std::optional<bool> fatal_;
    std::optional<std::string> userId_;
    std::vector<std::string> lines_;
    std::map<std::string, std::string> keys_;
    std::size_t keyWrites_ = 0;
    std::vector<LoggedException> exceptions_;
};

}  // namespace platform
