/*
 * Measures the cost of encrypting and decrypting an envelope around generated JSON, then compares
 * that decrypt with a hand-written one built on OpenSSL and LZ4 alone. The benchmarks build their
 * input from the same payload generator and key before timing starts. The hand-written decoder
 * peels the layers in order, each stage feeding the next, and its result must equal the payload
 * before the comparison runs. Throughput is counted in payload bytes, not envelope bytes, so the
 * figures can be compared with each other.
 */
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "backend/net/ZanGmSecurity.h"
#include "bench/Interleaved.h"

namespace {

// Sixteen characters, because AES-128 reads exactly 16 key bytes through a bare pointer in
// RawDecrypt, where no length is passed.
const std::string kKeyText = "ZanGmKeybenchtok";
const std::vector<std::uint8_t> kKey(kKeyText.begin(), kKeyText.end());

// A queue of session records, the envelope's most common payload, about state.range(0) bytes long.
std::string SessionPayload(std::size_t bytes) {
    std::string text = R"({"impressionDataList":[)";
    // The size is tested before each record is added, so the text passes the requested length by
    // about one record at most.
    for (int i = 0; text.size() < bytes; ++i)
        text += R"({"k":"42_)" + std::to_string(1000 + i) + R"(","d":30,"i":"{}","r":"","c":)" +
                std::to_string(i) + "},";
    // Turns the last record's trailing comma into the closing bracket. This needs at least one
    // record, so bytes must exceed the 23 characters of the opening.
    text.back() = ']';
    return text + "}";
}

void BM_EnvelopeEncrypt(benchmark::State& state) {
    const std::string payload = SessionPayload(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ZantraGM::ZanGmSecurity::Encrypt(payload, kKey));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(payload.size()));
}
BENCHMARK(BM_EnvelopeEncrypt)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

void BM_EnvelopeDecrypt(benchmark::State& state) {
    const std::string payload = SessionPayload(static_cast<std::size_t>(state.range(0)));
    const std::string envelope = ZantraGM::ZanGmSecurity::Encrypt(payload, kKey);
    for (auto _ : state) benchmark::DoNotOptimize(ZantraGM::ZanGmSecurity::Decrypt(envelope, kKey));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(payload.size()));
}
BENCHMARK(BM_EnvelopeDecrypt)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// The same decode done with the library calls alone, no checks beyond theirs: base64 of the cipher, AES,
// the length prefix, base64 of the block, LZ4.
std::vector<unsigned char> RawBase64(std::string_view text) {
    // Four base64 characters give three bytes. EVP_DecodeBlock counts padding as decoded zero
    // bytes, so they are cut off afterwards: "QQ==" yields n = 3, padding 2, and one byte remains.
    std::vector<unsigned char> out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

std::string RawDecrypt(std::string_view envelope, const std::vector<std::uint8_t>& key) {
    // The first 16 characters are the initialisation vector, used as they stand; only the rest is
    // base64.
    const std::vector<unsigned char> cipher = RawBase64(envelope.substr(16));
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(),
                       reinterpret_cast<const unsigned char*>(envelope.data()));
    // The extra 16 bytes are one AES block of room, which EVP_DecryptUpdate may need beyond the
    // input length.
    std::string inner(cipher.size() + 16, '\0');
    int written = 0;
    int tail = 0;
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(inner.data()), &written, cipher.data(),
                      static_cast<int>(cipher.size()));
    // Checks and strips the final block's padding, writing after the bytes already produced; the
    // plaintext length is therefore written + tail.
    EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(inner.data()) + written, &tail);
    EVP_CIPHER_CTX_free(ctx);
    inner.resize(static_cast<std::size_t>(written + tail));
    const std::size_t hash = inner.find('#');
    // atoi stops at the '#', so "1030#..." gives 1030. An LZ4 block doesn't record its
    // decompressed size, so this prefix sizes the output buffer.
    const int length = std::atoi(inner.c_str());
    const std::vector<unsigned char> block = RawBase64(std::string_view(inner).substr(hash + 1));
    std::string text(static_cast<std::size_t>(length), '\0');
    LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), text.data(),
                        static_cast<int>(block.size()), length);
    return text;
}

// Our decode against the raw calls, in turns: the time is ours; "raw_ns" is theirs and "ours_vs_raw" our
// throughput as a share of theirs (1: as fast).
void BM_EnvelopeDecryptVsRawCalls(benchmark::State& state) {
    const std::string payload = SessionPayload(static_cast<std::size_t>(state.range(0)));
    const std::string envelope = ZantraGM::ZanGmSecurity::Encrypt(payload, kKey);
    if (RawDecrypt(envelope, kKey) != payload) {
        state.SkipWithError("the raw calls do not decode the envelope");
        return;
    }
    auto ours = [&] { benchmark::DoNotOptimize(ZantraGM::ZanGmSecurity::Decrypt(envelope, kKey)); };
    auto raw = [&] { benchmark::DoNotOptimize(RawDecrypt(envelope, kKey)); };
    // The batch size is worked out from our decode alone and used for both sides, so each runs the
    // same number of calls per turn.
    const std::int64_t batch = benchsupport::BatchFor(ours, 3e6);
    benchsupport::Medians medians{};
    for (auto _ : state) {
        medians = benchsupport::Interleave(
            [&](std::int64_t n) { return benchsupport::NanosecondsOf(n, ours); },
            [&](std::int64_t n) { return benchsupport::NanosecondsOf(n, raw); }, batch);
        // Manual time is given in seconds, hence the factor from nanoseconds: 2500 ns becomes
        // 0.0000025 s.
        state.SetIterationTime(medians.FirstNs * 1e-9);
    }
    state.counters["raw_ns"] = medians.SecondNs;
    // Throughput is the inverse of time, so raw time goes on top: 1500 ns raw against 2000 ns ours
    // gives 0.75.
    state.counters["ours_vs_raw"] = medians.SecondNs / medians.FirstNs;
    state.SetBytesProcessed(static_cast<std::int64_t>(payload.size()));
}
// Interleave does its own repetition, so one iteration is enough, and manual time makes the
// reported figure our median rather than the length of the whole comparison.
BENCHMARK(BM_EnvelopeDecryptVsRawCalls)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
