#pragma once

#include <cstdint>

namespace engine {

namespace detail {
// Counts the changes to any collider's settings, so that the physics sync reads every collider's settings
// again only after one (they change seldom once a scene is built).
std::uint64_t& ColliderSettingChanges();
}  // namespace detail

// A collider setting the physics step reads (a shape's size, its centre, the trigger flag): it reads and
// is written as a plain value, and a write that changes it is counted for the sync.
template <class T>
class ColliderSetting {
  public:
    ColliderSetting() = default;
    // Implicit, so that a setting is written as its value.
    ColliderSetting(const T& value) : value_(value) {}  // NOLINT(google-explicit-constructor)
    ColliderSetting(const ColliderSetting&) = default;
    ColliderSetting& operator=(const ColliderSetting& other) { return *this = other.value_; }
    ColliderSetting& operator=(const T& value) {
        const bool changed = !(value_ == value);
        value_ = value;
        if (changed) ++detail::ColliderSettingChanges();
        return *this;
    }
    // Implicit, so that a setting reads as its value.
    operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor)

  private:
    T value_{};
};

}  // namespace engine
