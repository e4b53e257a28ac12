/*
 * Turns form fields into a percent-encoded body and such a body back into fields. Encode runs both
 * sides of each pair through PercentEncode, so a raw '&' or '=' in its result is a separator.
 * DecodeForm relies on that: it splits the raw text first and decodes the pieces afterwards, so
 * escaped separators survive inside names and values.
 */
#include "platform/http/HttpForm.h"

namespace platform {
namespace {

bool IsKept(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

HttpForm& HttpForm::AddField(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
    return *this;
}

HttpForm& HttpForm::AddField(std::string name, std::int64_t value) {
    return AddField(std::move(name), std::to_string(value));
}

const std::string* HttpForm::Find(std::string_view name) const {
    for (const auto& [fieldName, value] : fields_)
        if (fieldName == name) return &value;
    return nullptr;
}

std::string HttpForm::Encode() const {
    std::string body;
    for (const auto& [name, value] : fields_) {
        // The '=' is written even for an empty name and value, so the body is non-empty after the
        // first field.
        if (!body.empty()) body += '&';
        body += PercentEncode(name);
        body += '=';
        body += PercentEncode(value);
    }
    return body;
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would index kHex out of
        // bounds. As unsigned, 0xC3 gives 12 and 3, hence "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (IsKept(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, a '+', which goes straight to the output and is not
            // taken for a blank.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<HttpForm::Field> DecodeForm(std::string_view body) {
    std::vector<HttpForm::Field> fields;
    while (!body.empty()) {
        const std::size_t amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        const std::size_t eq = pair.find('=');
        // Only the first '=' splits: "a=b=c" gives "a" and "b=c", while a piece without one
        // becomes a name with an empty value.
        if (eq == std::string_view::npos)
            fields.emplace_back(PercentDecode(pair), std::string());
        else
            fields.emplace_back(PercentDecode(pair.substr(0, eq)), PercentDecode(pair.substr(eq + 1)));
        if (amp == std::string_view::npos) break;
        body.remove_prefix(amp + 1);
    }
    return fields;
}

}  // namespace platform
