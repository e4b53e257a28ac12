/*
 * Turns a payload into an encrypted text envelope and back. Encrypt compresses, prefixes the
 * length, encrypts under a fresh IV and puts the IV text in front; Decrypt undoes these steps in
 * reverse, with the two Split methods checking each layer before the next one uses it. The methods
 * keep no state between calls, and failures found here are thrown as EnvelopeError.
 */
#include "backend/net/ZanGmSecurity.h"

#include <lz4.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>

#include "backend/net/LZ4Utility.h"
#include "backend/net/detail/Base64.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"

namespace ZantraGM {
namespace {

constexpr std::size_t kIvRandomBytes = 12;
constexpr std::size_t kBlockBytes = 16;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// The unique_ptr frees the context on every path, including the throws in AesEncrypt and
// AesDecrypt.
CipherContext NewContext() {
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw EnvelopeError("the cipher could not be set up");
    return ctx;
}

// OpenSSL takes the key as a bare pointer and reads 16 bytes from it, so a shorter span would be
// read past its end.
void RequireKey(std::span<const std::uint8_t> key) {
    if (key.size() != ZanGmSecurity::KeyBytes) throw EnvelopeError("the payload key must be 16 bytes long");
}

// The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass the
// comparison.
bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::vector<std::uint8_t> AesEncrypt(std::string_view plain, std::span<const std::uint8_t> key,
                                     std::span<const std::uint8_t> iv) {
    CipherContext ctx = NewContext();
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1)
        throw EnvelopeError("the cipher could not be set up");
    // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes of text become 32, 16
    // from the update and 16 from the final call.
    std::vector<std::uint8_t> out(plain.size() + kBlockBytes);
    int written = 0;
    int tail = 0;
    if (EVP_EncryptUpdate(ctx.get(), out.data(), &written,
                          reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
        throw EnvelopeError("the payload could not be encrypted");
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

std::string AesDecrypt(std::span<const std::uint8_t> cipher, std::span<const std::uint8_t> key,
                       std::span<const std::uint8_t> iv) {
    CipherContext ctx = NewContext();
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1)
        throw EnvelopeError("the cipher could not be set up");
    std::string out(cipher.size() + kBlockBytes, '\0');
    int written = 0;
    int tail = 0;
    // The update holds back the last block until the final call has checked and removed its
    // padding, so both must succeed before the text is used. An empty cipher fails in the final
    // call.
    if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written, cipher.data(),
                          static_cast<int>(cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &tail) != 1)
        throw EnvelopeError("the envelope does not decrypt: a wrong key or damaged cipher text");
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

}  // namespace

std::size_t ZanGmSecurity::MaxEnvelopeLength() {
    // Digits of the length, "#", the base64 of the largest block; then the padded cipher as base64.
    const std::size_t inner =
        8 + 1 +
        detail::Base64Length(static_cast<std::size_t>(LZ4_compressBound(LZ4Utility::MaxPayloadBytes)));
    // Whole blocks plus one, because text that already fills its last block still gets a full
    // block of padding: 32 becomes 48, and so does 33.
    const std::size_t cipher = (inner / kBlockBytes + 1) * kBlockBytes;
    return IvTextLength + detail::Base64Length(cipher);
}

std::string ZanGmSecurity::Encrypt(std::string_view plainText, std::span<const std::uint8_t> key) {
    RequireKey(key);
    const auto [body, length] = LZ4Utility::CompressString(plainText);
    const std::string inner = std::to_string(length) + "#" + body;
    const std::string ivText = GenerateRandomBase64String();
    // The IV is the 16 characters themselves, not the 12 bytes they encode; SplitIvAndData takes
    // it the same way.
    const auto* ivBytes = reinterpret_cast<const std::uint8_t*>(ivText.data());
    const std::vector<std::uint8_t> cipher = AesEncrypt(inner, key, std::span(ivBytes, ivText.size()));
    return ivText + detail::Base64Encode(cipher);
}

std::string ZanGmSecurity::Decrypt(std::string_view encryptedBytes, std::span<const std::uint8_t> key) {
    RequireKey(key);
    std::vector<std::uint8_t> iv;
    std::vector<std::uint8_t> cipher;
    SplitIvAndData(encryptedBytes, iv, cipher);
    const std::string inner = AesDecrypt(cipher, key, iv);
    std::string body;
    int length = 0;
    SplitDataLengthAndData(inner, body, length);
    return LZ4Utility::DecompressString(body, length);
}

std::string ZanGmSecurity::GenerateRandomBase64String() {
    // 12 bytes are four groups of three, so the base64 is exactly 16 characters without "=", one
    // AES block.
    std::uint8_t bytes[kIvRandomBytes];
    if (RAND_bytes(bytes, static_cast<int>(kIvRandomBytes)) != 1)
        throw EnvelopeError("the system's random source failed");
    return detail::Base64Encode(bytes);
}

void ZanGmSecurity::SplitIvAndData(std::string_view encryptedString, std::vector<std::uint8_t>& iv,
                                   std::vector<std::uint8_t>& data) {
    if (encryptedString.size() < IvTextLength)
        throw EnvelopeError("an envelope is at least 16 characters long");
    // Checked before the decode, so the text's length limits what is allocated for the cipher.
    if (encryptedString.size() > MaxEnvelopeLength())
        throw EnvelopeError("the envelope is longer than any payload the client takes");
    const std::string_view ivText = encryptedString.substr(0, IvTextLength);
    if (!IsAscii(ivText)) throw EnvelopeError("the envelope's IV text is not 16 ASCII characters");
    iv.assign(ivText.begin(), ivText.end());
    data = detail::Base64Decode(encryptedString.substr(IvTextLength));
}

void ZanGmSecurity::SplitDataLengthAndData(std::string_view encryptedString, std::string& data, int& length) {
    const std::size_t hash = encryptedString.find('#');
    if (hash == std::string_view::npos) throw EnvelopeError("the envelope's inner text has no \"#\"");
    std::int32_t n = 0;
    if (!engine::NumberFormat::TryParseInt32(encryptedString.substr(0, hash), n,
                                             engine::Culture::Invariant()))
        throw EnvelopeError("the envelope's length prefix is not a number");
    // The range is checked before Decrypt hands the number to DecompressString.
    if (n < 0 || n > LZ4Utility::MaxPayloadBytes)
        throw EnvelopeError("the envelope's length prefix " + std::to_string(n) + " is outside 0.." +
                            std::to_string(LZ4Utility::MaxPayloadBytes));
    std::string_view rest = encryptedString.substr(hash + 1);
    // Without a second "#" find gives npos and substr takes the rest; "5#QUJD#x" gives length 5
    // and body "QUJD".
    data = std::string(rest.substr(0, rest.find('#')));
    length = n;
}

}  // namespace ZantraGM
