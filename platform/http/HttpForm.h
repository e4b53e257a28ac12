#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A form for a form-encoded POST: named text fields, sent in the order they were added. A name may
// appear more than once.
class HttpForm {
  public:
    using Field = std::pair<std::string, std::string>;

    static constexpr std::string_view ContentType = "application/x-www-form-urlencoded";

    HttpForm& AddField(std::string name, std::string value);
    // Whole numbers are written in plain decimal digits.
    HttpForm& AddField(std::string name, std::int64_t value);
    HttpForm& AddField(std::string name, int value) {
        return AddField(std::move(name), static_cast<std::int64_t>(value));
    }

    const std::vector<Field>& Fields() const { return fields_; }
    // The value of the first field of that name, or nullptr.
    const std::string* Find(std::string_view name) const;

    // The request body: name=value pairs joined by '&', each side percent-encoded.
    std::string Encode() const;

  private:
    std::vector<Field> fields_;
};

// Form encoding of one name or value: letters, digits and "*-._" stay, a blank becomes '+', every other
// byte (UTF-8 included) becomes %XX with upper-case hex digits. '+', '/', '=' and '#' of base64 and
// envelope texts are therefore always escaped.
std::string PercentEncode(std::string_view text);

// The reverse, for readers of form bodies (test servers, fakes): '+' is a blank, %XX a byte. Malformed
// escapes are kept as they stand.
std::string PercentDecode(std::string_view text);

// Splits a form body into its fields, in order, decoded.
std::vector<HttpForm::Field> DecodeForm(std::string_view body);

}  // namespace platform
