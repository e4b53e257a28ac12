// The payload envelope from outside: whole envelopes, and the inner text (length prefix and compressed
// block) that the cipher would hand on. Only EnvelopeError may come out; every payload the client seals it
// opens again unchanged.
#include <array>
#include <cstdint>
#include <string>

#include "backend/net/LZ4Utility.h"
#include "backend/net/ZanGmSecurity.h"
#include "tests/fuzz/FuzzSupport.h"

using ZantraGM::EnvelopeError;
using ZantraGM::LZ4Utility;
using ZantraGM::ZanGmSecurity;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<std::uint8_t, ZanGmSecurity::KeyBytes> kKey = {
        't', 'N', 'd', '7', 'R', 'q', '2', 'k', 'f', 'u', 'z', 'z', 'k', 'e', 'y', '!'};
    const std::string_view input = fuzzsupport::Text(data, size);

    try {
        ZanGmSecurity::Decrypt(input, kKey);
    } catch (const EnvelopeError&) {
    }

    try {
        std::string body;
        int length = 0;
        ZanGmSecurity::SplitDataLengthAndData(input, body, length);
        const std::string payload = LZ4Utility::DecompressString(body, length);
        fuzzsupport::Require(payload.size() == static_cast<std::size_t>(length),
                             "an opened block holds exactly the bytes its prefix names");
    } catch (const EnvelopeError&) {
    }

    const std::string sealed = ZanGmSecurity::Encrypt(input, kKey);
    fuzzsupport::Require(sealed.size() <= ZanGmSecurity::MaxEnvelopeLength(),
                         "a sealed payload fits the bound");
    fuzzsupport::Require(ZanGmSecurity::Decrypt(sealed, kKey) == input, "a sealed payload opens unchanged");
    return 0;
}
