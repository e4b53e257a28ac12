#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace ZantraGM {

// The compression step of the payload envelope: one LZ4 block (no frame) of the text's UTF-8 bytes,
// carried as base64.
class LZ4Utility {
  public:
    // The longest payload the envelope carries either way, in UTF-8 bytes. It bounds what a length prefix
    // from outside may make us allocate.
    static constexpr int MaxPayloadBytes = 16 * 1024 * 1024;

    LZ4Utility() = delete;

    // (base64 of the LZ4 block, the input's UTF-8 byte count). EnvelopeError for an input longer than
    // MaxPayloadBytes.
    static std::pair<std::string, int> CompressString(std::string_view input);

    // The text of exactly `encodedLength` bytes that the block holds. EnvelopeError when the length is
    // outside 0..MaxPayloadBytes, when the base64 text is longer than a block of that length can be or is
    // malformed, and when the block does not decode to exactly that many bytes (after the engine warning
    // "LZ4 Decompress function did not decompress.").
    static std::string DecompressString(std::string_view compressedInput, int encodedLength);
};

}  // namespace ZantraGM
