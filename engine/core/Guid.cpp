/*
 * Builds identifiers from sixteen random bytes with the version and variant bits fixed, and prints
 * them as hyphenated hex in array order.
 */
#include "engine/core/Guid.h"

#include <random>

namespace engine {

Guid Guid::NewGuid() {
    static std::random_device source;
    Guid g;
    for (std::size_t i = 0; i < g.bytes_.size(); i += 4) {
        const std::uint32_t word = source();
        // The low byte goes first: a word 0x11223344 is stored as 44 33 22 11.
        for (std::size_t k = 0; k < 4; ++k) g.bytes_[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    g.bytes_[6] = static_cast<std::uint8_t>((g.bytes_[6] & 0x0F) | 0x40);  // version 4
    // Keeps the low six bits, so 0xFF becomes 0xBF.
    g.bytes_[8] = static_cast<std::uint8_t>((g.bytes_[8] & 0x3F) | 0x80);  // the standard variant
    return g;
}

std::string Guid::ToString() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(kHex[bytes_[i] >> 4]);
        out.push_back(kHex[bytes_[i] & 0x0F]);
    }
    return out;
}

}  // namespace engine
