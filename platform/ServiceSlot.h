#pragma once

#include <memory>

#include "engine/core/ProcessState.h"

namespace platform::detail {

// Where a service interface finds its implementation: the one a test (or the application) installed, else
// the default stand-in, made on first use. Both go at a process-state reset, so every test starts from a
// fresh default with no scripted behaviour left over.
template <class Interface, class Default>
class ServiceSlot {
  public:
    static Interface& Get() {
        Slot& s = State();
        if (s.installed) return *s.installed;
        return DefaultInstance();
    }

    static Default& DefaultInstance() {
        Slot& s = State();
        if (!s.fallback) s.fallback = std::make_unique<Default>();
        return *s.fallback;
    }

    // nullptr brings the default back.
    static void Install(std::shared_ptr<Interface> service) { State().installed = std::move(service); }

  private:
    struct Slot {
        std::shared_ptr<Interface> installed;
        std::unique_ptr<Default> fallback;
    };

    static Slot& State() {
        static engine::ProcessLocal<Slot> slot;
        return *slot;
    }
};

}  // namespace platform::detail
