#pragma once

namespace engine {

// Reads and writes one tweened value on an owner, without allocation per call.
template <class T>
struct TweenAccessor {
    T (*Get)(void* owner) = nullptr;
    void (*Set)(void* owner, T value) = nullptr;
    void* Owner = nullptr;
};

}  // namespace engine
