#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZantraGM::detail {

// Standard base64 (RFC 4648 alphabet, with padding), through OpenSSL.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Strict: a length that is a multiple of 4, only alphabet characters, '=' only as the last one or two.
// Anything else throws EnvelopeError.
std::vector<std::uint8_t> Base64Decode(std::string_view text);

// The length of the base64 text of `bytes` bytes.
constexpr std::size_t Base64Length(std::size_t bytes) {
    return (bytes + 2) / 3 * 4;
}

}  // namespace ZantraGM::detail
