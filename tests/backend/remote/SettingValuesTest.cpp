/*
 * Checks the text forms that settings pass through, first for plain doubles and floats and then
 * for whole JSON values. The expected texts are exact, because string variables expose them to
 * their readers.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "backend/remote/SettingValues.h"

namespace {

using ZantraGM::SettingValues;

TEST(SettingValuesTest, NumbersReadAsTheirShortestInvariantText) {
    // The text is the shortest that reads back as the same double, so 0.1 + 0.2 needs 17 digits.
    // Exponents start at 1E+15 and below 0.0001.
    const std::pair<double, const char*> doubles[] = {
        {0.5, "0.5"},
        {7.0, "7"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {100000.0, "100000"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e300, "1.5E+300"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-0.0, "0"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& [value, text] : doubles) EXPECT_EQ(SettingValues::NumberText(value), text) << text;

    // Floats need their own shortest form: 0.1f widened to double would print extra digits. Their
    // exponents already start at 1E+07.
    const std::pair<float, const char*> floats[] = {
        {0.1f, "0.1"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {-3.25e-7f, "-3.25E-07"},
    };
    for (const auto& [value, text] : floats) EXPECT_EQ(SettingValues::NumberText(value), text) << text;
}

TEST(SettingValuesTest, JsonValuesReadAsTheirTextForm) {
    // The largest unsigned 64-bit number keeps all its digits, which a detour through double would
    // round.
    const std::pair<const char*, const char*> cases[] = {
        {"\"abc\"", "abc"},
        {"true", "True"},
        {"false", "False"},
        {"-12", "-12"},
        {"18446744073709551615", "18446744073709551615"},
        {"5.0", "5"},
        {"2.5e-3", "0.0025"},
        {"null", ""},
        {"[1]", ""},
        {"{\"a\":1}", ""},
    };
    for (const auto& [json, text] : cases)
        EXPECT_EQ(SettingValues::SettingText(engine::Json::parse(json)), text) << json;
}

}  // namespace
