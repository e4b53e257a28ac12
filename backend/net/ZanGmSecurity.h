#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ZantraGM {

// A payload envelope that cannot be made or opened: too short, malformed base64, a wrong key or damaged
// cipher text, no "#", a length prefix that is no number or out of range, a damaged compressed body.
// Messages never carry key material.
class EnvelopeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The payload envelope of the backend traffic. The key is the identity record's payload key
// (ZanGmConfig::SecurityKey), which the identity record joins from its fixed key part and the token.
//
//   envelope = IV text (16 characters: base64 of 12 random bytes) + base64(AES-128-CBC, PKCS#7)
//   with the IV being the IV text's own 16 bytes, over the inner text
//   inner    = UTF-8 byte length of the payload in decimal + "#" + base64(LZ4 block of the payload)
// The cipher has no integrity check of its own; the transport's TLS is what protects the traffic.
class ZanGmSecurity {
  public:
    static constexpr std::size_t KeyBytes = 16;
    static constexpr std::size_t IvTextLength = 16;

    ZanGmSecurity() = delete;

    // The envelope of the payload under the 16-byte key. EnvelopeError for a key of another length or a
    // payload longer than LZ4Utility::MaxPayloadBytes.
    static std::string Encrypt(std::string_view plainText, std::span<const std::uint8_t> key);
    // The payload inside the envelope (`encryptedBytes` is the envelope text). EnvelopeError on every
    // failure listed with the type; the envelope's length is bounded before anything is decoded.
    static std::string Decrypt(std::string_view encryptedBytes, std::span<const std::uint8_t> key);

    // 12 random bytes from the system's secure random source, as 16 base64 characters.
    static std::string GenerateRandomBase64String();

    // The IV (the first 16 characters' bytes, which must be ASCII) and the decoded cipher bytes.
    static void SplitIvAndData(std::string_view encryptedString, std::vector<std::uint8_t>& iv,
                               std::vector<std::uint8_t>& data);
    // The inner text's body (the piece after the first "#", up to any further "#") and length prefix.
    static void SplitDataLengthAndData(std::string_view encryptedString, std::string& data, int& length);

    // The longest envelope text that can hold a payload of LZ4Utility::MaxPayloadBytes.
    static std::size_t MaxEnvelopeLength();
};

}  // namespace ZantraGM
