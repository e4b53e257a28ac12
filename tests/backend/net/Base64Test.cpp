#include "backend/net/detail/Base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "backend/net/ZanGmSecurity.h"

namespace {

using ZantraGM::EnvelopeError;
using ZantraGM::detail::Base64Decode;
using ZantraGM::detail::Base64Encode;

std::string Text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(Base64Test, DecodesTheStandardVectorsAndEveryPaddingForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"},
        {"Zm9vYmFy", "foobar"},
        {"+/+/", "\xFB\xFF\xBF"},
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(Text(Base64Decode(text)), bytes) << text;
    }
}

TEST(Base64Test, RefusesAnythingButTheStrictForm) {
    const char* cases[] = {
        "Zg=",       // length
        "Zg=a",      // padding inside the last group
        "Z===",      // three padding characters
        "====",      // padding only
        "Zm9v====",  // a whole group of padding
        "Zg==Zm9v",  // padding before the end
        "Zm9*",      // outside the alphabet
        "Zm9\n",     // a line break, which the library decoder would skip
        " Zm9",      // white space, likewise
        "Zm9-",      // the URL-safe alphabet
        "\xC3\xA9Zm",
    };
    for (const char* text : cases) {
        EXPECT_THROW(Base64Decode(text), EnvelopeError) << text;
    }
}

TEST(Base64Test, DecodesWhatTheEncoderWrites) {
    std::mt19937 rng(64);
    for (std::size_t n = 0; n < 200; ++n) {
        std::vector<std::uint8_t> bytes(n);
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(rng());
        }
        const std::string text = Base64Encode(bytes);
        ASSERT_EQ(Base64Decode(text), bytes) << text;
        // One character outside the alphabet anywhere is found.
        if (!text.empty()) {
            std::string damaged = text;
            damaged[rng() % (text.size() - (text.back() == '=' ? 2 : 0))] = '.';
            ASSERT_THROW(Base64Decode(damaged), EnvelopeError) << damaged;
        }
    }
}

}  // namespace
