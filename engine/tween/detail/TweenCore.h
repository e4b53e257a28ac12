#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/TweenItem.h"
#include "engine/tween/detail/TweenPlugin.h"

namespace engine::detail {

enum class TweenState : std::uint8_t { Free, Pending, Running, Nested, Dead };

// The pooled record behind a tween or sequence handle.
struct TweenCore {
    std::uint32_t index = 0;
    std::uint64_t generation = 0;
    std::uint64_t serial = 0;  // creation order, for kills that run callbacks
    TweenState state = TweenState::Free;
    bool isSequence = false;
    bool paused = false;
    bool started = false;
    bool completed = false;
    bool snapping = false;
    bool relative = false;
    UpdateType update = UpdateType::Scaled;
    Ease ease = kDefaultEase;
    float overshoot = kDefaultOvershoot;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    double duration = 0.0;  // one loop
    double delay = 0.0;
    double elapsed = 0.0;  // played time, delay included
    const void* targetId = nullptr;
    std::shared_ptr<LifeToken> targetLife;
    // The object whose members the tween writes: kept whatever target is set later, so that a destroyed
    // owner is never written to.
    std::shared_ptr<LifeToken> ownerLife;
    std::function<void()> onStart, onUpdate, onComplete, onKill;
    std::unique_ptr<TweenPlugin> plugin;
    TweenCore* parent = nullptr;
    // Sequences: the timeline, the start of the item placed last, and where the children stand.
    std::vector<TweenItem> items;
    double lastStart = 0.0;
    int seqLoop = 0;
    double seqPos = -1.0;
};

}  // namespace engine::detail
