#pragma once

#include "engine/core/Event.h"

namespace game {

// Subscribes a handler that may already be subscribed without adding it twice: a run's handlers are
// subscribed and removed along many paths, and a handler left doubled would outlive the one removal.
template <class C, class Base, class... Args>
void SubscribeOnce(engine::Event<Args...>& event, C* target, void (Base::*method)(Args...)) {
    event.Unsubscribe(target, method);
    event.Subscribe(target, method);
}

}  // namespace game
