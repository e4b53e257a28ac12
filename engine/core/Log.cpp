/*
 * Turns each message into a LogEntry and passes it on in a fixed order: the sink or stderr, then
 * the listeners, then the captured entries. The level helpers and both Exception overloads end in
 * Write, and the sink, capture flag, entries and listeners live in one process-local LogState.
 */
#include "engine/core/Log.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {
struct LogState {
    Log::Sink sink;
    bool capture = false;
    std::vector<LogEntry> entries;
    Event<const LogEntry&> messageReceived;
    bool raising = false;
};

LogState& State() {
    static ProcessLocal<LogState> state([](LogState& s) {
        s.sink = nullptr;
        s.capture = false;
        s.entries.clear();
        s.messageReceived.Clear();
    });
    return *state;
}
}  // namespace

std::string ExceptionTypeName(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; on failure the
    // mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

std::string_view Log::TypeName(LogType type) {
    switch (type) {
        case LogType::Info:
            return "Info";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Exception:
            return "Exception";
    }
    return "Info";
}

void Log::Write(LogType type, std::string_view message) {
    auto& s = State();
    LogEntry entry{type, std::string(message)};
    // Capturing silences stderr but not a sink.
    if (s.sink) {
        s.sink(entry);
    } else if (!s.capture) {
        std::fprintf(stderr, "[%s] %.*s\n", std::string(TypeName(type)).c_str(),
                     static_cast<int>(message.size()), message.data());
    }
    // An entry written by a listener re-enters here with the flag set: it still reaches the output
    // and the capture but is not raised again, which could recurse without end. When captured, it
    // lands before the entry that caused it.
    if (!s.raising && s.messageReceived.Count() > 0) {
        s.raising = true;
        try {
            s.messageReceived.Raise(entry);
        } catch (...) {
        }
        // Reached after a throwing listener too, since the catch swallows the exception; otherwise
        // no later entry would be raised.
        s.raising = false;
    }
    if (s.capture) s.entries.push_back(std::move(entry));
}

Event<const LogEntry&>& Log::MessageReceived() {
    return State().messageReceived;
}

void Log::Info(std::string_view message) {
    Write(LogType::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogType::Error, message);
}

void Log::Exception(const std::exception& e) {
    // A std::runtime_error holding "disk full" is logged as "std::runtime_error: disk full".
    Write(LogType::Exception, ExceptionTypeName(e) + ": " + e.what());
}

void Log::Exception(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Exception(ex);
    } catch (...) {
        Write(LogType::Exception, "unknown exception");
    }
}

void Log::SetSink(Sink sink) {
    State().sink = std::move(sink);
}
void Log::SetCapture(bool capture) {
    State().capture = capture;
}
const std::vector<LogEntry>& Log::Entries() {
    return State().entries;
}
void Log::ClearEntries() {
    State().entries.clear();
}

std::size_t Log::Count(LogType type, std::string_view contains) {
    std::size_t n = 0;
    // An empty text is found in every message, so the default argument counts all entries of the
    // type.
    for (const auto& e : State().entries)
        if (e.Type == type && e.Message.find(contains) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
