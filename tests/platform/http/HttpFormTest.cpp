/*
 * Checks form encoding in both directions, for single values and for whole bodies with repeated
 * field names.
 */
#include "platform/http/HttpForm.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpFormTest, ValuesArePercentEncodedAsFormFields) {
    struct Case {
        const char* value;
        const char* encoded;
    };
    // Letters, digits and "*-._" pass through and a space becomes "+", so a real plus must be sent
    // as %2B. Other characters are escaped byte by byte, which turns the two-byte "é" into %C3%A9.
    const Case cases[] = {
        {"abcXYZ019*-._", "abcXYZ019*-._"},
        {"a+b", "a%2Bb"},
        {"a/b", "a%2Fb"},
        {"ab==", "ab%3D%3D"},
        {"3#MGFiYw==", "3%23MGFiYw%3D%3D"},
        {"a b&c", "a+b%26c"},
        {"~%", "%7E%25"},
        {"\xC3\xA9", "%C3%A9"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::PercentEncode(c.value), c.encoded) << c.value;
        EXPECT_EQ(platform::PercentDecode(c.encoded), c.value) << c.encoded;
    }
}

TEST(HttpFormTest, FieldsKeepTheirOrderInTheBodyAndReadBack) {
    platform::HttpForm form;
    form.AddField("clientApiVersion", "1.3").AddField("secretKey", "k+/=").AddField("gameId", 42);
    form.AddField("secretKey", "second");
    EXPECT_EQ(form.Encode(), "clientApiVersion=1.3&secretKey=k%2B%2F%3D&gameId=42&secretKey=second");
    ASSERT_NE(form.Find("secretKey"), nullptr);
    // With a repeated name, Find returns the first value, while Encode and Fields keep both.
    EXPECT_EQ(*form.Find("secretKey"), "k+/=");
    EXPECT_EQ(form.Find("missing"), nullptr);
    EXPECT_EQ(platform::DecodeForm(form.Encode()), form.Fields());
    // "%zz" is not hexadecimal and "%4" is cut short; both are kept as plain text instead of
    // failing.
    EXPECT_EQ(platform::PercentDecode("%zz%4"), "%zz%4");
}

}  // namespace
