/*
 * Packs a text into a base64-coded LZ4 block and unpacks it again. A raw LZ4 block does not record
 * its decoded size, so CompressString returns the byte count beside the text and DecompressString
 * needs that number back. Both directions check the size limit before allocating and report
 * refusals as EnvelopeError.
 */
#include "backend/net/LZ4Utility.h"

#include <lz4.h>

#include <cstdint>
#include <span>
#include <vector>

#include "backend/net/ZanGmSecurity.h"
#include "backend/net/detail/Base64.h"
#include "engine/core/Log.h"

namespace ZantraGM {

// LZ4_compressBound returns 0 above this limit, which would leave the buffers and checks below
// without a usable size.
static_assert(LZ4Utility::MaxPayloadBytes <= LZ4_MAX_INPUT_SIZE);

std::pair<std::string, int> LZ4Utility::CompressString(std::string_view input) {
    if (input.size() > static_cast<std::size_t>(MaxPayloadBytes))
        throw EnvelopeError("the payload is longer than " + std::to_string(MaxPayloadBytes) + " bytes");
    const int n = static_cast<int>(input.size());
    // The bound covers incompressible input too: 1000 bytes may need up to 1000 + 3 + 16 = 1019.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(LZ4_compressBound(n)));
    const int written = LZ4_compress_default(input.data(), reinterpret_cast<char*>(block.data()), n,
                                             static_cast<int>(block.size()));
    if (written <= 0) throw EnvelopeError("the payload could not be compressed");
    return {detail::Base64Encode(std::span(block.data(), static_cast<std::size_t>(written))), n};
}

std::string LZ4Utility::DecompressString(std::string_view compressedInput, int encodedLength) {
    // Must come before the allocation below, where a negative length would become a huge size_t.
    if (encodedLength < 0 || encodedLength > MaxPayloadBytes)
        throw EnvelopeError("the payload length " + std::to_string(encodedLength) + " is outside 0.." +
                            std::to_string(MaxPayloadBytes));
    // No block of that length is longer than its bound, so a longer text is not decoded at all.
    const std::size_t bound = static_cast<std::size_t>(LZ4_compressBound(encodedLength));
    if (compressedInput.size() > detail::Base64Length(bound))
        throw EnvelopeError("the compressed body is longer than a block of " + std::to_string(encodedLength) +
                            " bytes can be");
    const std::vector<std::uint8_t> block = detail::Base64Decode(compressedInput);

    // Some encoders write nothing at all for an empty payload.
    if (block.empty() && encodedLength == 0) return {};

    std::string text(static_cast<std::size_t>(encodedLength), '\0');
    // A one-byte scratch keeps the destination pointer valid for an empty payload.
    char scratch = 0;
    char* destination = encodedLength > 0 ? text.data() : &scratch;
    // Gives the decoded byte count, or a negative number for a malformed block or one that needs
    // more room than encodedLength. A block holding fewer bytes still succeeds here, which is why
    // the count is compared afterwards.
    const int decoded = LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), destination,
                                            static_cast<int>(block.size()), encodedLength);
    if (decoded < 0) {
        engine::Log::Warning("LZ4 Decompress function did not decompress.");
        throw EnvelopeError("the compressed body is damaged");
    }
    if (decoded != encodedLength)
        throw EnvelopeError("the compressed body holds " + std::to_string(decoded) + " bytes, not the " +
                            std::to_string(encodedLength) + " its length prefix gives");
    return text;
}

}  // namespace ZantraGM
