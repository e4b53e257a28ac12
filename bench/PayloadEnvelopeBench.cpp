#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backend/net/ZanGmSecurity.h"

namespace {

const std::string kKeyText = "ZanGmKeybenchtok";
const std::vector<std::uint8_t> kKey(kKeyText.begin(), kKeyText.end());

// A queue of session records, the envelope's most common payload, about state.range(0) bytes long.
std::string SessionPayload(std::size_t bytes) {
    std::string text = R"({"impressionDataList":[)";
    for (int i = 0; text.size() < bytes; ++i)
        text += R"({"k":"42_)" + std::to_string(1000 + i) + R"(","d":30,"i":"{}","r":"","c":)" +
                std::to_string(i) + "},";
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

}  // namespace
