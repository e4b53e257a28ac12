#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine {

// A 128-bit identifier that is unique without a registry: new ones are random (version 4, from the
// operating system's random source, not the seedable game source, so that ids kept in saved data never
// repeat across runs).
class Guid {
  public:
    static Guid NewGuid();
    // All zero.
    static Guid Empty() { return Guid{}; }

    // 32 lower-case hex digits in groups of 8-4-4-4-12: "3f2504e0-4f89-41d3-9a0c-0305e82c3301".
    std::string ToString() const;
    bool operator==(const Guid&) const = default;

  private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace engine
