#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A handler of an Event. Two delegates are equal when they call the same member function on the same
// object, or the same free function; a wrapped callable equals only copies of itself. A delegate bound to
// an engine object (a component, a scene object) goes dead when that object is destroyed.
template <class... Args>
class Delegate {
  public:
    Delegate() = default;

    // A free function (or a capture-less lambda converted to one).
    Delegate(void (*fn)(Args...)) : fn_(fn), kind_(Kind::Free) { std::memcpy(key_, &fn, sizeof(fn)); }

    // A member function on an object.
    template <class C, class Base>
    requires std::is_base_of_v<Base, C> Delegate(C* target, void (Base::*method)(Args...))
        : fn_([target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); }),
          target_(static_cast<const void*>(target)),
          method_type_(typeid(method)),
          kind_(Kind::Member) {
        static_assert(sizeof(method) <= sizeof(key_));
        std::memcpy(key_, &method, sizeof(method));
        BindLife(target);
    }

    // A callable, identified by this wrap: keep the delegate to unsubscribe it later.
    template <class F>
    requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, Delegate>) static Delegate
        Wrap(F&& callable) {
        Delegate d;
        d.fn_ = std::function<void(Args...)>(std::forward<F>(callable));
        d.identity_ = std::make_shared<char>(0);
        d.kind_ = Kind::Callable;
        return d;
    }

    // A callable that goes dead with its owner (typically the component whose members it captures).
    template <class F>
    static Delegate Wrap(const Object* owner, F&& callable) {
        Delegate d = Wrap(std::forward<F>(callable));
        d.BindLife(owner);
        return d;
    }

    // Accepts capture-less lambdas as free functions too.
    template <class F>
    requires(std::is_convertible_v<F, void (*)(Args...)> && !std::is_same_v<std::decay_t<F>, Delegate> &&
             !std::is_pointer_v<std::decay_t<F>>) Delegate(F fn)
        : Delegate(static_cast<void (*)(Args...)>(fn)) {}

    bool IsValid() const { return static_cast<bool>(fn_); }
    // False once the object the delegate is bound to has been destroyed.
    bool IsTargetAlive() const { return !has_life_ || (life_ && life_->Alive); }

    template <class... CallArgs>
    void operator()(CallArgs&&... args) const {
        fn_(std::forward<CallArgs>(args)...);
    }

    bool operator==(const Delegate& o) const {
        if (kind_ != o.kind_) return false;
        switch (kind_) {
            case Kind::None:
                return true;
            case Kind::Free:
                return std::memcmp(key_, o.key_, sizeof(key_)) == 0;
            case Kind::Member:
                return target_ == o.target_ && method_type_ == o.method_type_ &&
                       std::memcmp(key_, o.key_, sizeof(key_)) == 0;
            case Kind::Callable:
                return identity_ == o.identity_;
        }
        return false;
    }

  private:
    enum class Kind { None, Free, Member, Callable };

    template <class T>
    void BindLife(const T* target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            if (target) {
                life_ = target->Life();
                has_life_ = true;
            }
        }
    }

    std::function<void(Args...)> fn_;
    const void* target_ = nullptr;
    std::type_index method_type_ = typeid(void);
    unsigned char key_[16] = {};
    std::shared_ptr<char> identity_;
    std::shared_ptr<LifeToken> life_;
    bool has_life_ = false;
    Kind kind_ = Kind::None;
};

// An ordered list of handlers. A raise calls each handler once, in subscription order, over the list as
// it stood when the raise began; an exception from a handler reaches the raiser and ends that raise.
template <class... Args>
class Event {
  public:
    using Handler = Delegate<Args...>;

    Event() = default;
    // An event belongs to its owner: copying an owner does not copy its listeners.
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    void Subscribe(Handler handler) {
        if (!handler.IsValid()) return;
        auto next = std::make_shared<List>(handlers_ ? *handlers_ : List{});
        next->push_back(std::move(handler));
        handlers_ = std::move(next);
    }
    template <class C, class Base>
    void Subscribe(C* target, void (Base::*method)(Args...)) {
        Subscribe(Handler(target, method));
    }

    // Removes the most recent registration equal to the handler; returns whether one was found.
    bool Unsubscribe(const Handler& handler) {
        if (!handlers_) return false;
        for (std::size_t i = handlers_->size(); i-- > 0;) {
            if ((*handlers_)[i] == handler) {
                auto next = std::make_shared<List>(*handlers_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                handlers_ = std::move(next);
                return true;
            }
        }
        return false;
    }
    template <class C, class Base>
    bool Unsubscribe(C* target, void (Base::*method)(Args...)) {
        return Unsubscribe(Handler(target, method));
    }

    Event& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Unsubscribe(handler);
        return *this;
    }

    template <class... CallArgs>
    void Raise(CallArgs&&... args) {
        if (!handlers_) return;
        const std::shared_ptr<const List> snapshot = handlers_;
        bool dead = false;
        for (const auto& h : *snapshot) {
            if (!h.IsTargetAlive()) {
                dead = true;
                continue;
            }
            h(args...);
        }
        if (dead) DropDead();
    }
    template <class... CallArgs>
    void operator()(CallArgs&&... args) {
        Raise(std::forward<CallArgs>(args)...);
    }

    void Clear() { handlers_.reset(); }
    std::size_t Count() const { return handlers_ ? handlers_->size() : 0; }
    bool Empty() const { return Count() == 0; }

  private:
    using List = std::vector<Handler>;

    void DropDead() {
        if (!handlers_) return;
        auto next = std::make_shared<List>();
        for (const auto& h : *handlers_)
            if (h.IsTargetAlive()) next->push_back(h);
        handlers_ = std::move(next);
    }

    std::shared_ptr<const List> handlers_;
};

}  // namespace engine
