#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

enum class LogType { Info, Warning, Error, Exception };

struct LogEntry {
    LogType Type;
    std::string Message;
};

// The engine's log. The application writes to stderr; tests capture the entries and read them back.
class Log {
  public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // An exception entry reads "<exception type>: <what()>".
    static void Exception(const std::exception& e);
    static void Exception(std::exception_ptr e);
    static void Write(LogType type, std::string_view message);

    // Replaces the output; an empty sink restores stderr.
    static void SetSink(Sink sink);
    // While capturing, every entry is also kept and can be read with Entries().
    static void SetCapture(bool capture);
    static const std::vector<LogEntry>& Entries();
    static void ClearEntries();
    // Entries of a type whose message contains the text.
    static std::size_t Count(LogType type, std::string_view contains = {});

    static std::string_view TypeName(LogType type);

    // Raised with every entry as it is written, whatever the output (services that mirror the log, such as
    // a crash reporter, listen here). An entry written by a listener raises nothing, and a listener's
    // exception is dropped: logging never throws.
    static Event<const LogEntry&>& MessageReceived();
};

// Demangled class name of the exception's dynamic type, as the log shows it.
std::string ExceptionTypeName(const std::exception& e);

}  // namespace engine
