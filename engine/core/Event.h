#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A handler of an Event. Two delegates are equal when they call the same member function on the same
// object, or the same free function; a wrapped callable equals only copies of itself. A delegate bound to
// an engine object (a component, a scene object) goes dead when that object is destroyed. A free function
// or a member function bound to an object is held without allocating.
template <class... Args>
class Delegate {
  public:
    Delegate() = default;

    // A free function (or a capture-less lambda converted to one).
    Delegate(void (*fn)(Args...)) : kind_(Kind::Free) {
        std::memcpy(key_, &fn, sizeof(fn));
        if (fn) invoke_ = &CallFree;
    }

    // A member function on an object.
    template <class C, class Base>
    requires std::is_base_of_v<Base, C> Delegate(C* target, void (Base::*method)(Args...))
        : invoke_(&CallMember<C, Base>),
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
        if (d.fn_) d.invoke_ = &CallCallable;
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

    bool IsValid() const { return invoke_ != nullptr; }
    // False once the object the delegate is bound to has been destroyed.
    bool IsTargetAlive() const { return !has_life_ || (life_ && life_->Alive); }

    template <class... CallArgs>
    void operator()(CallArgs&&... args) const {
        if (!invoke_) throw std::bad_function_call();
        invoke_(*this, std::forward<CallArgs>(args)...);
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

    // Equal delegates hash alike.
    std::size_t Hash() const {
        std::uint64_t h = static_cast<std::uint64_t>(kind_);
        auto mix = [&h](std::uint64_t v) {
            h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdull;
        };
        switch (kind_) {
            case Kind::None:
                break;
            case Kind::Member:
                mix(reinterpret_cast<std::uintptr_t>(target_));
                [[fallthrough]];
            case Kind::Free: {
                std::uint64_t words[sizeof(key_) / sizeof(std::uint64_t)];
                std::memcpy(words, key_, sizeof(key_));
                for (std::uint64_t w : words) mix(w);
                break;
            }
            case Kind::Callable:
                mix(reinterpret_cast<std::uintptr_t>(identity_.get()));
                break;
        }
        return static_cast<std::size_t>(h ^ (h >> 33));
    }

  private:
    enum class Kind { None, Free, Member, Callable };
    using Invoker = void (*)(const Delegate&, Args...);

    template <class T>
    void BindLife(const T* target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            if (target) {
                life_ = target->Life();
                has_life_ = true;
            }
        }
    }

    static void CallFree(const Delegate& d, Args... args) {
        void (*fn)(Args...);
        std::memcpy(&fn, d.key_, sizeof(fn));
        fn(std::forward<Args>(args)...);
    }
    template <class C, class Base>
    static void CallMember(const Delegate& d, Args... args) {
        void (Base::*method)(Args...);
        std::memcpy(&method, d.key_, sizeof(method));
        C* target = static_cast<C*>(const_cast<void*>(d.target_));
        (target->*method)(std::forward<Args>(args)...);
    }
    static void CallCallable(const Delegate& d, Args... args) { d.fn_(std::forward<Args>(args)...); }

    Invoker invoke_ = nullptr;
    std::function<void(Args...)> fn_;  // a wrapped callable only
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
//
// Subscribing and unsubscribing cost O(1) amortised: removal leaves a hole that a later compaction closes,
// a long list finds the most recent equal registration through an index by the delegates' hash, and the
// list is copied only when a raise in progress still walks it.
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
        List& list = Writable();
        list.Append(std::move(handler));
    }
    template <class C, class Base>
    void Subscribe(C* target, void (Base::*method)(Args...)) {
        Subscribe(Handler(target, method));
    }

    // Removes the most recent registration equal to the handler; returns whether one was found.
    bool Unsubscribe(const Handler& handler) {
        if (!list_) return false;
        const std::uint32_t at = list_->FindLast(handler);
        if (at == kNone) return false;
        // A copy keeps the places of the slots, so `at` still names the registration.
        List& list = Writable();
        list.Remove(at);
        list.CompactIfSparse();
        return true;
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
        if (!list_) return;
        const std::shared_ptr<const List> snapshot = list_;
        bool dead = false;
        for (const Slot& slot : snapshot->slots) {
            const Handler& h = slot.handler;
            if (!h.IsValid()) continue;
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

    void Clear() { list_.reset(); }
    std::size_t Count() const { return list_ ? list_->Live() : 0; }
    bool Empty() const { return Count() == 0; }

  private:
    static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);
    // Lists longer than this keep the index; shorter ones are searched from the end.
    static constexpr std::size_t kIndexFrom = 8;

    struct Slot {
        Handler handler;  // invalid = removed
        // The neighbouring slots whose handlers hash alike, while the list keeps its index.
        std::uint32_t prev = kNone, next = kNone;
    };

    struct List {
        std::vector<Slot> slots;
        std::size_t holes = 0;
        bool indexed = false;
        std::unordered_map<std::size_t, std::uint32_t> last;  // hash -> latest slot with it

        std::size_t Live() const { return slots.size() - holes; }

        void Append(Handler handler) {
            const auto at = static_cast<std::uint32_t>(slots.size());
            slots.push_back(Slot{std::move(handler)});
            if (indexed)
                Link(at);
            else if (Live() > kIndexFrom)
                BuildIndex();
        }

        std::uint32_t FindLast(const Handler& handler) const {
            if (indexed) {
                auto it = last.find(handler.Hash());
                if (it == last.end()) return kNone;
                for (std::uint32_t i = it->second; i != kNone; i = slots[i].prev)
                    if (slots[i].handler == handler) return i;
                return kNone;
            }
            for (std::size_t i = slots.size(); i-- > 0;)
                if (slots[i].handler.IsValid() && slots[i].handler == handler)
                    return static_cast<std::uint32_t>(i);
            return kNone;
        }

        void Remove(std::uint32_t at) {
            if (indexed) Unlink(at);
            slots[at] = Slot{};
            ++holes;
        }

        // Closes the holes once they outnumber the handlers, so that the work is paid for by the removals.
        void CompactIfSparse() {
            if (holes > Live() && holes >= kIndexFrom) Compact();
            if (Live() == 0) {
                slots.clear();
                holes = 0;
                last.clear();
                indexed = false;
            }
        }

        void Compact() {
            std::size_t w = 0;
            for (std::size_t r = 0; r < slots.size(); ++r) {
                if (!slots[r].handler.IsValid()) continue;
                if (w != r) slots[w].handler = std::move(slots[r].handler);
                ++w;
            }
            slots.resize(w);
            holes = 0;
            if (Live() > kIndexFrom) {
                BuildIndex();
            } else {
                last.clear();
                indexed = false;
            }
        }

        void BuildIndex() {
            last.clear();
            last.reserve(slots.size());
            indexed = true;
            for (std::uint32_t i = 0; i < slots.size(); ++i) {
                slots[i].prev = slots[i].next = kNone;
                if (slots[i].handler.IsValid()) Link(i);
            }
        }

        void Link(std::uint32_t at) {
            auto [it, fresh] = last.try_emplace(slots[at].handler.Hash(), at);
            if (fresh) return;
            slots[it->second].next = at;
            slots[at].prev = it->second;
            it->second = at;
        }

        void Unlink(std::uint32_t at) {
            const std::uint32_t prev = slots[at].prev, next = slots[at].next;
            if (prev != kNone) slots[prev].next = next;
            if (next != kNone) {
                slots[next].prev = prev;
                return;
            }
            // The latest of its hash: the one before it becomes the latest.
            auto it = last.find(slots[at].handler.Hash());
            assert(it != last.end() && it->second == at && "event index out of step");
            if (prev != kNone)
                it->second = prev;
            else
                last.erase(it);
        }
    };

    // The list to change: a raise in progress keeps walking the list it began with.
    List& Writable() {
        if (!list_)
            list_ = std::make_shared<List>();
        else if (list_.use_count() > 1)
            list_ = std::make_shared<List>(*list_);
        return *list_;
    }

    void DropDead() {
        if (!list_) return;
        List& list = Writable();
        for (std::uint32_t i = 0; i < list.slots.size(); ++i) {
            const Handler& h = list.slots[i].handler;
            if (h.IsValid() && !h.IsTargetAlive()) list.Remove(i);
        }
        if (list.holes > 0) list.Compact();
        list.CompactIfSparse();
    }

    std::shared_ptr<List> list_;
};

}  // namespace engine
