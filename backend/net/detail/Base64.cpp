#include "backend/net/detail/Base64.h"

#include <openssl/evp.h>

#include <array>
#include <limits>

#include "backend/net/ZanGmSecurity.h"

namespace ZantraGM::detail {
namespace {

constexpr std::uint8_t kInvalid = 0xFF;

// Character to its six bits, kInvalid for everything outside the alphabet (the padding included).
constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4 * 3 - 3))
        throw EnvelopeError("the data is too long for base64");
    std::string out(Base64Length(bytes.size()) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw EnvelopeError("malformed base64: the length is not a multiple of 4");
    if (text.empty()) return {};
    std::size_t padding = 0;
    if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    // One pass by table: the four characters of a group decode into 24 bits, and any character outside
    // the alphabet sets the high bits of `bad`, which is checked once at the end.
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t groups = text.size() / 4 - (padding != 0 ? 1 : 0);
    std::vector<std::uint8_t> out(text.size() / 4 * 3 - padding);
    std::uint8_t* o = out.data();
    std::uint32_t bad = 0;
    for (std::size_t g = 0; g < groups; ++g, in += 4, o += 3) {
        const std::uint32_t a = kDecode[in[0]];
        const std::uint32_t b = kDecode[in[1]];
        const std::uint32_t c = kDecode[in[2]];
        const std::uint32_t d = kDecode[in[3]];
        bad |= a | b | c | d;
        const std::uint32_t bits = a << 18 | b << 12 | c << 6 | d;
        o[0] = static_cast<std::uint8_t>(bits >> 16);
        o[1] = static_cast<std::uint8_t>(bits >> 8);
        o[2] = static_cast<std::uint8_t>(bits);
    }
    if (padding != 0) {
        // The last group: two characters and "==", or three and "=".
        const std::uint32_t a = kDecode[in[0]];
        const std::uint32_t b = kDecode[in[1]];
        const std::uint32_t c = padding == 1 ? kDecode[in[2]] : 0;
        bad |= a | b | c;
        const std::uint32_t bits = a << 18 | b << 12 | c << 6;
        o[0] = static_cast<std::uint8_t>(bits >> 16);
        if (padding == 1) o[1] = static_cast<std::uint8_t>(bits >> 8);
    }
    if ((bad & 0x80) != 0) throw EnvelopeError("malformed base64: a character outside the alphabet");
    return out;
}

}  // namespace ZantraGM::detail
