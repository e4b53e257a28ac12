#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <typeinfo>
#include <utility>

namespace engine {

class Behaviour;
class Wait;

namespace detail {
struct RoutineEntry;
}

// A resumable step function: a C++20 coroutine that hands back one Wait each time it is stepped and is
// stepped again once that wait is over. Written as
//
//     engine::Routine Spinner::Spin(float seconds) {
//         co_await engine::WaitForSeconds(seconds);
//         ...
//     }
//
// and started on a host with Routines::Start. Nothing of the body runs until then. A routine only awaits
// the waits below or another routine (co_await SomeRoutine()), which runs to its end first.
//
// Every routine knows the simple name of the class that defines it and its own name: Spin above carries
// "Spinner" and "Spin", on whichever object (of Spinner or a subclass) it runs. Only member functions
// called on an object carry a class name; a free function, a static member function and a lambda carry
// an empty one (a lambda's own name is "<lambda>").
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // False for an empty routine (default-made or moved from).
    explicit operator bool() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Empty texts for an empty routine.
    const std::string& ClassName() const;
    const std::string& Name() const;

    // For code that drives a routine itself, one step at a time, instead of starting it on a host (a
    // wrapper that hands the inner routine's waits on as its own). Step resumes the routine once: true
    // when it handed back a wait (TakeWait then moves it out), false when it has finished. An exception
    // that escaped the routine's body is thrown from Step.
    bool Step();
    Wait TakeWait();

  private:
    friend struct detail::RoutineEntry;
    friend class Routines;
    friend class Wait;
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// What a routine waits for between two of its steps. Every wait except the end-of-frame and physics
// waits ends in the routine phase of a later frame than the one it began in.
class Wait {
  public:
    enum class Kind { NextFrame, Seconds, SecondsRealtime, Until, EndOfFrame, PhysicsStep, Nested };

    Wait() = default;
    Kind GetKind() const { return kind_; }
    float Seconds() const { return seconds_; }

  private:
    friend class Routine;
    friend struct detail::RoutineEntry;
    friend Wait NextFrame();
    friend Wait WaitForSeconds(float);
    friend Wait WaitForSecondsRealtime(float);
    friend Wait WaitUntil(std::function<bool()>);
    friend Wait WaitForEndOfFrame();
    friend Wait WaitForPhysicsStep();
    friend Wait WaitFor(Routine);

    Kind kind_ = Kind::NextFrame;
    float seconds_ = 0.0f;
    std::function<bool()> predicate_;
    Routine nested_;
};

// The next frame's routine phase.
Wait NextFrame();
// Seconds of scaled game time (they do not run out while the time scale is 0).
Wait WaitForSeconds(float seconds);
// Seconds of real time.
Wait WaitForSecondsRealtime(float seconds);
// Until the predicate is true; it is tested once per frame, in the routine phase, from the next frame on.
// A predicate that throws fails the wait: the exception comes out of the co_await.
Wait WaitUntil(std::function<bool()> predicate);
// The end of the current frame (after the late per-frame callbacks), or of the next frame when the routine
// already runs at the end of a frame.
Wait WaitForEndOfFrame();
// The end of the next physics step (in a frame that runs one).
Wait WaitForPhysicsStep();
// Another routine, run to its end first: its first step runs at once, and the waiting routine goes on as
// soon as it has finished. An exception that escapes it comes out of the co_await.
Wait WaitFor(Routine nested);

struct Routine::promise_type {
    Wait wait;
    std::exception_ptr error;      // escaped the body; the routine has finished
    std::exception_ptr delivered;  // the awaited wait failed; thrown from the co_await
    const char* function = "";
    const std::type_info* self = nullptr;

    promise_type() = default;
    // A member function's promise is made with the object first: its static type is the defining class.
    template <class Self, class... Args>
    explicit promise_type(Self&, Args&...) : self(&typeid(Self)) {}

    Routine get_return_object(std::source_location where = std::source_location::current()) {
        function = where.function_name();
        return Routine(Handle::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct Awaiter {
        promise_type* promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) const noexcept {}
        void await_resume() const {
            if (promise->delivered) std::rethrow_exception(std::exchange(promise->delivered, nullptr));
        }
    };
    Awaiter await_transform(Wait w) {
        wait = std::move(w);
        return Awaiter{this};
    }
    Awaiter await_transform(Routine nested) { return await_transform(WaitFor(std::move(nested))); }
};

// A weak handle to a started routine.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    // True until the routine has finished, failed or been stopped.
    bool IsRunning() const;
    // Stops the routine: it runs no further step. A routine may stop itself; it then ends when its current
    // step returns.
    void Stop();
    explicit operator bool() const { return IsRunning(); }

  private:
    friend class Routines;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineEntry> entry) : entry_(std::move(entry)) {}
    std::weak_ptr<detail::RoutineEntry> entry_;
};

// The engine's routine runner. A routine is hosted by a behaviour and stops when the host's object stops
// being active in the hierarchy or is destroyed, or when the host itself is destroyed (disabling the
// behaviour does not stop it). Routines are stepped in the order they were started.
class Routines {
  public:
    // Runs the routine's first step at once, up to its first wait. A host whose object is not active in
    // the hierarchy refuses the start (logged as an error; nothing of the routine runs). An exception that
    // escapes a step of the routine is logged as an exception and ends the routine.
    static RoutineHandle Start(Behaviour& host, Routine routine);
    static void StopAll(Behaviour& host);
    static std::size_t RunningCount();
};

}  // namespace engine
