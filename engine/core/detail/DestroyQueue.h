#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine::detail {

// What waits for the destruction phase (destroy requests, delayed ones by their due time) and the work
// other threads hand to the main thread for the start of the next frame.
class DestroyQueue {
  public:
    // Either an object (with its subtree) or a component.
    struct Request {
        Ref<SceneObject> object;
        Ref<Component> component;
    };

    void Push(Request request) { queue_.push_back(std::move(request)); }
    void PushDelayed(double when, Request request) { delayed_.push_back({when, std::move(request)}); }
    // The delayed requests due at `now`, in request order; the rest keep waiting.
    std::vector<Request> TakeDue(double now);
    // The requests queued so far; requests made while they are carried out form the next batch.
    std::vector<Request> TakeBatch();
    bool Empty() const { return queue_.empty(); }

    // Safe from any thread.
    void Post(std::function<void()> work);
    std::vector<std::function<void()>> TakePosted();

    void Clear();

  private:
    struct Delayed {
        double when;
        Request request;
    };
    std::vector<Request> queue_;
    std::vector<Delayed> delayed_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace engine::detail
