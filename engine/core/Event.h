#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/detail/BlockList.h"
#include "engine/core/detail/HashIndex.h"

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
          method_type_(&typeid(method)),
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
        auto fn = std::make_shared<const std::function<void(Args...)>>(std::forward<F>(callable));
        if (*fn) d.invoke_ = &CallCallable;
        d.callable_ = std::move(fn);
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
    bool IsTargetAlive() const { return !life_ || life_->Alive; }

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
                return target_ == o.target_ && *method_type_ == *o.method_type_ &&
                       std::memcmp(key_, o.key_, sizeof(key_)) == 0;
            case Kind::Callable:
                return callable_ == o.callable_;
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
                mix(reinterpret_cast<std::uintptr_t>(callable_.get()));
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
            if (target) life_ = target->Life();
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
    static void CallCallable(const Delegate& d, Args... args) { (*d.callable_)(std::forward<Args>(args)...); }

    Invoker invoke_ = nullptr;
    const void* target_ = nullptr;                 // a member function's object
    const std::type_info* method_type_ = nullptr;  // a member function's type
    unsigned char key_[16] = {};                   // the function or member function pointer
    // A wrapped callable; the wrap's identity, shared by its copies.
    std::shared_ptr<const std::function<void(Args...)>> callable_;
    std::shared_ptr<LifeToken> life_;  // set when bound to an engine object
    Kind kind_ = Kind::None;
};

// An ordered list of handlers. A raise calls each handler once, in subscription order, over the list as
// it stood when the raise began; an exception from a handler reaches the raiser and ends that raise.
//
// Subscribing and unsubscribing cost O(1) amortised: subscribing appends, removal leaves a hole that a
// later compaction closes, a long list finds the most recent equal registration through an index by the
// delegates' hash (built by the first removal that needs it), and the list is copied only when a raise in
// progress still walks it.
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
        if (!list_->indexed && list_->Live() > kIndexFrom) Writable().BuildIndex();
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
        const auto& slots = snapshot->slots;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const Handler& h = slots[i];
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
    // A removal from a list longer than this indexes it (the index then stays up to date until the next
    // compaction); shorter lists are searched from the end.
    static constexpr std::size_t kIndexFrom = 8;

    // Handlers' hash bits, kept beside the handlers so that indexing a long list reads only these.
    static constexpr std::uint32_t kLive = 0x80000000u;
    static std::uint32_t KeyOf(const Handler& h) { return static_cast<std::uint32_t>(h.Hash()) & ~kLive; }

    struct Tag {
        std::uint32_t key = 0;  // the handler's key with kLive set; 0 for a removed handler
        // The neighbouring slots whose handlers have the same key, while the list keeps its index.
        std::uint32_t prev = kNone, next = kNone;
    };

    struct List {
        detail::BlockList<Handler> slots;   // invalid = removed
        detail::BlockList<Tag, 1024> tags;  // one per slot
        std::size_t holes = 0;
        bool indexed = false;
        detail::HashIndex last;  // key -> latest slot with it

        std::size_t Live() const { return slots.size() - holes; }

        void Append(Handler handler) {
            const auto at = static_cast<std::uint32_t>(slots.size());
            tags.push_back(Tag{KeyOf(handler) | kLive});
            slots.push_back(std::move(handler));
            if (indexed) Link(at);
        }

        std::uint32_t FindLast(const Handler& handler) const {
            if (indexed) {
                for (std::uint32_t i = last.Find(KeyOf(handler)); i != kNone; i = tags[i].prev)
                    if (slots[i] == handler) return i;
                return kNone;
            }
            for (std::size_t i = slots.size(); i-- > 0;)
                if ((tags[i].key & kLive) && slots[i] == handler) return static_cast<std::uint32_t>(i);
            return kNone;
        }

        void Remove(std::uint32_t at) {
            if (indexed) Unlink(at);
            slots[at] = Handler{};
            tags[at] = Tag{};
            ++holes;
        }

        // Closes the holes once they outnumber the handlers, so that the work is paid for by the removals.
        void CompactIfSparse() {
            if (holes > Live() && holes >= kIndexFrom) Compact();
            if (Live() == 0) {
                slots.clear();
                tags.clear();
                holes = 0;
                last.Reset(0);
                indexed = false;
            }
        }

        void Compact() {
            std::size_t w = 0;
            for (std::size_t r = 0; r < slots.size(); ++r) {
                if (!(tags[r].key & kLive)) continue;
                if (w != r) {
                    slots[w] = std::move(slots[r]);
                    tags[w] = tags[r];
                }
                ++w;
            }
            slots.truncate(w);
            tags.truncate(w);
            holes = 0;
            // Places have moved: the next removal indexes the list again if it is still long.
            last.Reset(0);
            indexed = false;
        }

        void BuildIndex() {
            last.Reset(Live());
            indexed = true;
            for (std::uint32_t i = 0; i < tags.size(); ++i) {
                tags[i].prev = tags[i].next = kNone;
                if (tags[i].key & kLive) Link(i);
            }
        }

        void Link(std::uint32_t at) {
            const std::uint32_t prev = last.Put(tags[at].key & ~kLive, at);
            if (prev == kNone) return;
            tags[prev].next = at;
            tags[at].prev = prev;
        }

        void Unlink(std::uint32_t at) {
            const std::uint32_t prev = tags[at].prev, next = tags[at].next;
            if (prev != kNone) tags[prev].next = next;
            if (next != kNone) {
                tags[next].prev = prev;
                return;
            }
            // The latest of its key: the one before it becomes the latest.
            const std::uint32_t key = tags[at].key & ~kLive;
            assert(last.Find(key) == at && "event index out of step");
            if (prev != kNone)
                last.Put(key, prev);
            else
                last.Erase(key);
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
            const Handler& h = list.slots[i];
            if (h.IsValid() && !h.IsTargetAlive()) list.Remove(i);
        }
        if (list.holes > 0) list.Compact();
        list.CompactIfSparse();
    }

    std::shared_ptr<List> list_;
};

}  // namespace engine
