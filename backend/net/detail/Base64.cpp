#include "backend/net/detail/Base64.h"

#include <openssl/evp.h>

#include <limits>

#include "backend/net/ZanGmSecurity.h"

namespace ZantraGM::detail {
namespace {

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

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
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw EnvelopeError("malformed base64: the text is too long");
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!IsAlphabet(text[i])) throw EnvelopeError("malformed base64: a character outside the alphabet");
    if (text.empty()) return {};

    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0 || static_cast<std::size_t>(decoded) != out.size())
        throw EnvelopeError("malformed base64");
    // The decoder counts the padding as zero bytes.
    out.resize(out.size() - padding);
    return out;
}

}  // namespace ZantraGM::detail
