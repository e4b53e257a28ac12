#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"

namespace ZantraCoroutine {

// One routine registered with the scheduler under its key. The record runs it through a wrapper on the
// scheduler's host: the wrapper waits one frame, then steps the routine while the running flag is set,
// handing each of the routine's waits on to the engine, and reports the end once the routine is done or,
// when stopped, once the wait it was in has ended.
class ZanCoroutine : public std::enable_shared_from_this<ZanCoroutine> {
  public:
    using OnFinished = std::function<void(bool isStopped)>;

    ZanCoroutine(std::string key, engine::Routine routine, OnFinished callback = {});

    const std::string& Key() const { return key_; }
    const OnFinished& Callback() const { return callback_; }
    bool Running() const { return running_; }

    // Raised once, when the wrapper ends, after the callback.
    engine::Event<ZanCoroutine&, bool> Finished;

    // Sets the running flag and starts the wrapper on the host. The record must be owned by a shared_ptr.
    void Start();
    // Sets the stopped flag and clears the running flag; the routine is not stepped again.
    void Stop();

  private:
    engine::Routine CallWrapper(std::shared_ptr<ZanCoroutine> keepAlive);

    std::string key_;
    engine::Routine routine_;
    OnFinished callback_;
    bool running_ = false;
    bool stopped_ = false;
};

}  // namespace ZantraCoroutine
