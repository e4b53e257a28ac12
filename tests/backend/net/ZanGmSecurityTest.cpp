/*
 * Checks the encrypted envelope and the LZ4 text coding inside it. An envelope is a 16-character
 * IV followed by base64 of an AES-128-CBC cipher text, and the plain text within is the payload's
 * byte length, a '#', and a base64 LZ4 block. Local helpers build and open that outer layer
 * directly with OpenSSL, so each direction can be tested without relying on the other. The tests
 * then go from known values and round trips to wrong keys, damage at each layer, and size limits.
 */
#include "backend/net/ZanGmSecurity.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "backend/net/LZ4Utility.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

using ZantraGM::EnvelopeError;
using ZantraGM::LZ4Utility;
using ZantraGM::ZanGmSecurity;

// The view ends before the literal's terminating zero, so a 16-character literal gives exactly 16
// bytes.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The two keys differ in their last byte only, so the wrong-key test uses the nearest kind of
// miss.
const std::vector<std::uint8_t> kKey = Bytes("tNd7Rq2ktoken-12");
const std::vector<std::uint8_t> kOtherKey = Bytes("tNd7Rq2ktoken-13");

std::string Base64(const std::vector<std::uint8_t>& bytes) {
    // Base64 takes 4 characters for each started group of 3 bytes, and EVP_EncodeBlock also writes
    // a terminating zero. For 10 bytes that is 4 * 4 + 1 = 17; the returned count, 16, leaves the
    // zero out, and the resize drops it.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    out.resize(static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                                        bytes.data(), static_cast<int>(bytes.size()))));
    return out;
}

// AES-128-CBC with PKCS#7 done here, independently of the envelope's own code, to build and open
// envelopes around chosen inner texts.
std::vector<std::uint8_t> Aes(bool encrypt, const std::vector<std::uint8_t>& in,
                              const std::vector<std::uint8_t>& key, std::string_view ivText) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    // OpenSSL reads 16 bytes from here and from the key without knowing their lengths, so callers
    // must pass at least that many. The IV's characters are used as they are, not decoded from
    // base64.
    const auto* iv = reinterpret_cast<const unsigned char*>(ivText.data());
    EXPECT_EQ(EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0), 1);
    // Padding adds between 1 and 16 bytes, so 32 spare bytes hold whatever the two calls below
    // write.
    std::vector<std::uint8_t> out(in.size() + 32);
    int n = 0;
    int tail = 0;
    EXPECT_EQ(EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())), 1);
    // The final call writes behind the n bytes already produced. When decrypting it also checks
    // the padding, so a wrong key normally fails here.
    EXPECT_EQ(EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail), 1);
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

// Seals any inner text correctly under kKey, malformed ones included, so that a later rejection
// must come from the inner text and not from the cipher.
std::string Seal(std::string_view inner, std::string_view ivText = "AAAAAAAAAAAAAAAA") {
    return std::string(ivText) + Base64(Aes(true, Bytes(inner), kKey, ivText));
}

// The reverse of Seal, also tied to kKey; the envelope must be longer than its 16-character IV.
std::string OpenInner(const std::string& envelope) {
    std::vector<std::uint8_t> cipher(envelope.size());
    const std::string body = envelope.substr(16);
    int n = EVP_DecodeBlock(cipher.data(), reinterpret_cast<const unsigned char*>(body.data()),
                            static_cast<int>(body.size()));
    // EVP_DecodeBlock counts padding characters as decoded zero bytes. A 24-character body ending
    // in "==" reports 18; its last other character is at index 21, so 24 - 21 - 1 = 2 is taken off
    // and 16 bytes remain, one whole cipher block.
    n -= static_cast<int>(body.size() - body.find_last_not_of('=') - 1);
    cipher.resize(static_cast<std::size_t>(n));
    auto plain = Aes(false, cipher, kKey, envelope.substr(0, 16));
    return {plain.begin(), plain.end()};
}

class ZanGmSecurityTest : public testsupport::EngineTest {};

TEST_F(ZanGmSecurityTest, TheKnownVectorOfAbcBothWays) {
    const auto [body, length] = LZ4Utility::CompressString("abc");
    EXPECT_EQ(body, "MGFiYw==");
    // The length is that of the payload, not of the compressed block, and the decoder needs it
    // back.
    EXPECT_EQ(length, 3);
    EXPECT_EQ(LZ4Utility::DecompressString("MGFiYw==", 3), "abc");

    const std::string envelope = ZanGmSecurity::Encrypt("abc", kKey);
    // Only the inner text can be compared with a constant, because the IV, and with it the cipher
    // text, changes on each call.
    EXPECT_EQ(OpenInner(envelope), "3#MGFiYw==");
    EXPECT_EQ(ZanGmSecurity::Decrypt(Seal("3#MGFiYw=="), kKey), "abc");
    // A second IV shows that Decrypt takes it from the envelope's first 16 characters.
    EXPECT_EQ(ZanGmSecurity::Decrypt(Seal("3#MGFiYw==", "q83vEjRWeJCrze8S"), kKey), "abc");
}

TEST_F(ZanGmSecurityTest, PayloadsRoundTripAndTheLengthCountsUtf8Bytes) {
    // The fixed seed gives the same noise in each run. Random bytes hardly compress and include
    // zeros and invalid UTF-8, while the repeated records compress well.
    std::mt19937 random(7);
    std::string noise(1024 * 1024, '\0');
    for (auto& c : noise) c = static_cast<char>(random());
    std::string repetitive;
    while (repetitive.size() < 1024 * 1024) repetitive += R"({"k":"42_1000","d":30,"i":"{}","r":"","c":0},)";

    struct Case {
        std::string name;
        std::string payload;
    };
    const Case cases[] = {
        {"empty", ""},
        {"ascii", R"({"propertyId":3,"propertyValue":"on"})"},
        {"multi-byte", "caf\xC3\xA9 \xE2\x98\x95 \xF0\x9D\x84\x9E"},
        {"1 MB of noise", noise},
        {"1 MB of records", repetitive},
    };
    for (const auto& c : cases) {
        const std::string envelope = ZanGmSecurity::Encrypt(c.payload, kKey);
        EXPECT_EQ(ZanGmSecurity::Decrypt(envelope, kKey), c.payload) << c.name;
        const std::string inner = OpenInner(envelope);
        EXPECT_EQ(inner.substr(0, inner.find('#')), std::to_string(c.payload.size())) << c.name;
    }
    // This payload has 8 characters but 3 + 2 + 1 + 3 + 1 + 4 = 14 bytes in UTF-8, and the prefix
    // must count the bytes.
    EXPECT_EQ(OpenInner(ZanGmSecurity::Encrypt(cases[2].payload, kKey)).substr(0, 3), "14#");
}

TEST_F(ZanGmSecurityTest, EachEncodingHasItsOwnIvAndBothDecode) {
    const std::string a = ZanGmSecurity::Encrypt("same payload", kKey);
    const std::string b = ZanGmSecurity::Encrypt("same payload", kKey);
    EXPECT_NE(a.substr(0, 16), b.substr(0, 16));
    EXPECT_NE(a, b);
    EXPECT_EQ(ZanGmSecurity::Decrypt(a, kKey), "same payload");
    EXPECT_EQ(ZanGmSecurity::Decrypt(b, kKey), "same payload");
    // The identity record keeps its payload key as a fixed array of 16 bytes.
    std::array<std::uint8_t, 16> fixedKey{};
    // The copy has no bound of its own; it fits because kKey has exactly 16 bytes.
    std::copy(kKey.begin(), kKey.end(), fixedKey.begin());
    EXPECT_EQ(ZanGmSecurity::Decrypt(ZanGmSecurity::Encrypt("same payload", fixedKey), kKey), "same payload");
    const std::string iv = ZanGmSecurity::GenerateRandomBase64String();
    EXPECT_EQ(iv.size(), 16u);
    // Sixteen base64 characters without padding stand for 12 whole random bytes.
    EXPECT_EQ(iv.find('='), std::string::npos);
}

TEST_F(ZanGmSecurityTest, AWrongKeyFailsAndTheErrorCarriesNoKey) {
    // A wrong key still yields valid padding about once in 256 tries. Such a text must then fail
    // on its length, '#' or block, so several envelopes are tried.
    for (int i = 0; i < 20; ++i) {
        const std::string envelope = ZanGmSecurity::Encrypt("payload " + std::to_string(i), kKey);
        try {
            ZanGmSecurity::Decrypt(envelope, kOtherKey);
            // This records a failure without throwing, so the handler below does not swallow it.
            ADD_FAILURE() << "decoded under the wrong key";
        } catch (const EnvelopeError& e) {
            const std::string message = e.what();
            // The two searched pieces are common to both keys, so a message quoting either key
            // would be caught.
            EXPECT_EQ(message.find("tNd7Rq2k"), std::string::npos);
            EXPECT_EQ(message.find("token-1"), std::string::npos);
        }
    }
    // Keys of 9 and 17 bytes are refused; they are neither padded nor cut to 16.
    EXPECT_THROW(ZanGmSecurity::Encrypt("x", Bytes("too short")), EnvelopeError);
    EXPECT_THROW(ZanGmSecurity::Decrypt(Seal("3#MGFiYw=="), Bytes("seventeen bytes!!")), EnvelopeError);
}

TEST_F(ZanGmSecurityTest, DamagedEnvelopesAreErrors) {
    struct Case {
        std::string name;
        std::string envelope;
    };
    const std::string iv = "AAAAAAAAAAAAAAAA";
    // The rows go inward layer by layer: IV, outer base64, cipher blocks, length prefix, inner
    // base64, LZ4 block. Most change one thing in a valid envelope, so "5#" and "2#" keep a good
    // block of 3 bytes and only misstate its length.
    const Case cases[] = {
        {"empty", ""},
        {"shorter than the IV", "AAAAAAAAAAAAAAA"},
        {"IV only", iv},
        {"IV not ASCII",
         "\xC3\xA9"
         "AAAAAAAAAAAAAA" +
             Seal("3#MGFiYw==").substr(16)},
        {"cipher not base64", iv + "not base64!!"},
        {"cipher length not a multiple of 4", iv + "QUJD"
                                                   "QQ"},
        {"padding inside", iv + "QQ==QUJD"},
        {"cipher not whole blocks", iv + Base64(Bytes("0123456789"))},
        {"no #", Seal("3MGFiYw==")},
        {"length not a number", Seal("three#MGFiYw==")},
        {"empty length", Seal("#MGFiYw==")},
        {"negative length", Seal("-3#MGFiYw==")},
        {"length past int32", Seal("99999999999#MGFiYw==")},
        {"body not base64", Seal("3#MGFi*w==")},
        {"length longer than the block", Seal("5#MGFiYw==")},
        {"length shorter than the block", Seal("2#MGFiYw==")},
        {"damaged block", Seal("3#8P///w==")},
    };
    for (const auto& c : cases)
        EXPECT_THROW(ZanGmSecurity::Decrypt(c.envelope, kKey), EnvelopeError) << c.name;
    // The decoder itself fails on the damaged block and on the block longer than its stated length.
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "LZ4 Decompress function did not decompress."),
              2u);
}

TEST_F(ZanGmSecurityTest, SizesFromOutsideAreBoundedBeforeUse) {
    // The length prefix: at most the largest payload the client takes.
    const std::string atBound = std::to_string(LZ4Utility::MaxPayloadBytes);
    const std::string pastBound = std::to_string(LZ4Utility::MaxPayloadBytes + 1);
    EXPECT_THROW(ZanGmSecurity::Decrypt(Seal(pastBound + "#AA=="), kKey), EnvelopeError);
    // This is the largest int32, so it parses as a number and has to be stopped by the payload
    // limit.
    EXPECT_THROW(ZanGmSecurity::Decrypt(Seal("2147483647#AA=="), kKey), EnvelopeError);
    // The decoder checks the range itself, so direct callers are covered without Decrypt in front.
    EXPECT_THROW(LZ4Utility::DecompressString("AA==", -1), EnvelopeError);
    EXPECT_THROW(LZ4Utility::DecompressString("AA==", LZ4Utility::MaxPayloadBytes + 1), EnvelopeError);
    // A length at the bound is taken; this body is simply not a block of that length.
    EXPECT_THROW(ZanGmSecurity::Decrypt(Seal(atBound + "#AA=="), kKey), EnvelopeError);

    // The body may be no longer than a block of its stated length can be (19 bytes, 28 characters for 3).
    EXPECT_THROW(LZ4Utility::DecompressString(std::string(32, 'A'), 3), EnvelopeError);
    EXPECT_EQ(LZ4Utility::DecompressString("MGFiYw==", 3), "abc");
    // A stated length of zero is valid with a one-byte block as well as with no body at all.
    EXPECT_EQ(LZ4Utility::DecompressString("AA==", 0), "");
    EXPECT_EQ(LZ4Utility::DecompressString("", 0), "");

    // The whole envelope, before any decoding.
    EXPECT_GT(ZanGmSecurity::MaxEnvelopeLength(), static_cast<std::size_t>(LZ4Utility::MaxPayloadBytes));
    const std::string huge(ZanGmSecurity::MaxEnvelopeLength() + 4, 'A');
    EXPECT_THROW(ZanGmSecurity::Decrypt(huge, kKey), EnvelopeError);
    // The same limit holds when compressing, so the client does not produce a payload that its own
    // decoder would refuse.
    EXPECT_THROW(LZ4Utility::CompressString(std::string(LZ4Utility::MaxPayloadBytes + 1, 'x')),
                 EnvelopeError);
}

}  // namespace
