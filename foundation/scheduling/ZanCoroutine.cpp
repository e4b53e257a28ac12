#include "foundation/scheduling/ZanCoroutine.h"

#include <exception>

#include "engine/core/Log.h"
#include "foundation/scheduling/CoroutineWorker.h"

namespace ZantraCoroutine {

ZanCoroutine::ZanCoroutine(std::string key, engine::Routine routine, OnFinished callback)
    : key_(std::move(key)), routine_(std::move(routine)), callback_(std::move(callback)) {}

void ZanCoroutine::Start() {
    running_ = true;
    engine::Routines::Start(CoroutineWorker::Instance(), CallWrapper(shared_from_this()));
}

void ZanCoroutine::Stop() {
    stopped_ = true;
    running_ = false;
}

engine::Routine ZanCoroutine::CallWrapper(std::shared_ptr<ZanCoroutine> keepAlive) {
    (void)keepAlive;
    co_await engine::NextFrame();
    // A routine that fails is logged and ends without its callback (it neither ran to its end nor was
    // stopped), but still reports to the scheduler so that its key is freed.
    bool failed = false;
    while (running_) {
        bool waits = false;
        try {
            waits = routine_ && routine_.Step();
        } catch (...) {
            engine::Log::Exception(std::current_exception());
            failed = true;
        }
        if (failed || !waits) {
            running_ = false;
            break;
        }
        try {
            co_await routine_.TakeWait();
        } catch (...) {
            engine::Log::Exception(std::current_exception());
            failed = true;
            running_ = false;
            break;
        }
    }
    if (!failed && callback_) {
        try {
            callback_(stopped_);
        } catch (...) {
            engine::Log::Exception(std::current_exception());
        }
    }
    Finished.Raise(*this, stopped_);
}

}  // namespace ZantraCoroutine
